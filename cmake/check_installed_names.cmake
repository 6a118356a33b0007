# The test of qv_test_installed_names (LauncherNames.cmake), run by ctest with cmake -P:
# installs the build at BUILD_DIR into PREFIX, checks that DESTINATION holds a copy of
# PROGRAM named <name>.exe for each name of the comma-separated NAMES, and, with RUN_NAME,
# starts that copy under Wine (WINE_RUN) with the stand-in JVM beside it: it must end with
# status 1 and name itself in the message of the failed creation.
foreach(variable BUILD_DIR PREFIX PROGRAM DESTINATION NAMES JVM WINE_RUN)
  if("${${variable}}" STREQUAL "")
    message(FATAL_ERROR "check_installed_names: ${variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install ended with ${installed}")
endif()

file(SHA256 ${PROGRAM} program_hash)
string(REPLACE "," ";" names "${NAMES}")
set(wrong "")
foreach(name IN LISTS names)
  set(copy ${PREFIX}/${DESTINATION}/${name}.exe)
  if(NOT EXISTS ${copy} OR IS_SYMLINK ${copy})
    list(APPEND wrong "${name}.exe (missing or a link)")
    continue()
  endif()
  file(SHA256 ${copy} copy_hash)
  if(NOT copy_hash STREQUAL program_hash)
    list(APPEND wrong "${name}.exe (not the program)")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "In ${PREFIX}/${DESTINATION}: ${wrong}")
endif()

if(NOT "${RUN_NAME}" STREQUAL "")
  file(COPY ${JVM} DESTINATION ${PREFIX}/${DESTINATION})
  execute_process(COMMAND ${WINE_RUN} ${PREFIX}/${DESTINATION}/${RUN_NAME}.exe
    WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # Standard error may first warn that no Java runtime is installed: the machine has none.
  # (The line ends the program writes are the console tests' business; cmake hands them
  # over as LF.)
  set(expected "ERROR:   Cannot create Java Virtual Machine for ${RUN_NAME}.")
  string(REPLACE "\r\n" "\n" err "${err}")
  string(FIND "${err}" "${expected}\n" at REVERSE)
  string(LENGTH "${err}" err_length)
  string(LENGTH "${expected}\n" expected_length)
  math(EXPR err_end "${at} + ${expected_length}")
  if(NOT status EQUAL 1 OR NOT out STREQUAL expected OR at LESS 0 OR NOT err_end EQUAL err_length)
    message(FATAL_ERROR "${RUN_NAME}.exe ended with ${status}\nstandard output: [${out}]\nstandard error: [${err}]")
  endif()
endif()
file(REMOVE_RECURSE ${PREFIX})
