# qv_install_under_names(target destination names...): installs a launcher into destination
# under its own name and under each name it is started as, which picks what it runs. On
# POSIX each name is a symbolic link to the program. Windows starts a program by its file
# name with ".exe" (and the launcher reads its name from there), so each name is a copy of
# the program named <name>.exe.
function(qv_install_under_names target destination)
  install(TARGETS ${target} RUNTIME DESTINATION ${destination})
  foreach(name IN LISTS ARGN)
    if(WIN32)
      install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${destination} RENAME ${name}.exe)
    else()
      install(CODE "file(CREATE_LINK ${target} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${name}\" SYMBOLIC)")
    endif()
  endforeach()
endfunction()

# qv_test_installed_names(target destination names_text label [run_name]): on Windows, a test
# that installs the build into a directory of its own and checks that every name of the
# comma-separated names_text is a copy of target there; with run_name, that copy is started
# under Wine beside the stand-in jvm.dll and must fail the machine's creation under its own
# name (check_installed_names.cmake).
function(qv_test_installed_names target destination names_text label)
  if(NOT WIN32)
    return()
  endif()
  set(run_name "${ARGN}")
  add_test(NAME ${target}.InstalledNamesAreCopiesOfTheProgram
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${CMAKE_BINARY_DIR}
      -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/installed-names
      -DPROGRAM=$<TARGET_FILE:${target}>
      -DDESTINATION=${destination}
      -DNAMES=${names_text}
      -DRUN_NAME=${run_name}
      -DJVM=$<TARGET_FILE:standin_jvm>
      -DWINE_RUN=${CMAKE_CROSSCOMPILING_EMULATOR}
      -P ${CMAKE_SOURCE_DIR}/cmake/check_installed_names.cmake)
  set_tests_properties(${target}.InstalledNamesAreCopiesOfTheProgram PROPERTIES LABELS ${label})
endfunction()
