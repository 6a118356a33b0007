# Run by cpack before it packs (CPACK_PRE_BUILD_SCRIPTS): strips the symbols from every
# program and library in the staging directory, each copy of a launcher alike, so the
# package carries no debugging information and a name's copy stays the program's twin.
# Which files are programs is told by their first bytes: ELF, or a Windows image ("MZ").
# The staging directory holds links out of it (j2re names the system's Java runtime): the
# search follows no link, and a file whose real place is outside the staging directory is
# never touched.
cmake_minimum_required(VERSION 3.25)
if(NOT CPACK_QV_STRIP)
  message(FATAL_ERROR "strip_staged_programs: no strip program (CMAKE_STRIP) was found")
endif()
set(staging "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(staging STREQUAL "" OR NOT IS_DIRECTORY "${staging}")
  message(FATAL_ERROR "strip_staged_programs: no staging directory [${staging}]")
endif()
file(REAL_PATH "${staging}" staging_real)
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${staging}/*")
# Files of the same bytes (a launcher and its copies) are stripped once, and the result is
# copied to the others: a Windows image gets a new time stamp and checksum at each strip.
set(stripped_hashes "")
set(stripped 0)
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(REAL_PATH "${file}" real)
  string(FIND "${real}" "${staging_real}/" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "strip_staged_programs: ${file} lies outside the staging directory")
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46" AND NOT magic MATCHES "^4d5a")
    continue()
  endif()
  file(SHA256 "${file}" hash)
  list(FIND stripped_hashes ${hash} index)
  if(index GREATER_EQUAL 0)
    file(COPY_FILE "${stripped_file_${hash}}" "${file}")
  else()
    execute_process(COMMAND ${CPACK_QV_STRIP} --strip-unneeded --remove-section=.comment --remove-section=.note
                            "${file}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "strip_staged_programs: ${CPACK_QV_STRIP} failed on ${file}")
    endif()
    list(APPEND stripped_hashes ${hash})
    set(stripped_file_${hash} "${file}")
  endif()
  math(EXPR stripped "${stripped} + 1")
endforeach()
message(STATUS "Stripped ${stripped} programs and libraries")
