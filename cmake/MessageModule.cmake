# qv_message_module(TARGET NAME CATALOGUE): builds the message module NAME into the
# programs' directory from CATALOGUE (one text per line: a decimal or 0x identifier, a
# blank or tab, the text; "#" lines and empty lines skipped), as a target TARGET that
# programs depend on. On Windows the module is the resource-only library NAME.dll, its
# string table generated from the catalogue at build time; on POSIX it is NAME.msg, the
# catalogue itself (platform/message_module.h reads both).
function(qv_message_module target name catalogue)
  if(WIN32)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${name}_messages.rc)
    add_custom_command(
      OUTPUT ${rc}
      COMMAND ${CMAKE_COMMAND} -DCATALOGUE=${catalogue} -DRC=${rc}
              -P ${CMAKE_SOURCE_DIR}/cmake/message_catalogue_to_rc.cmake
      DEPENDS ${catalogue} ${CMAKE_SOURCE_DIR}/cmake/message_catalogue_to_rc.cmake
      COMMENT "Generating the string table of the message module ${name}")
    add_library(${target} SHARED ${rc})
    # Resources only: no code, no entry point, no runtime to link.
    set_target_properties(${target} PROPERTIES
      PREFIX ""
      OUTPUT_NAME ${name}
      LINKER_LANGUAGE C
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    # Entry address 0: a library with no entry point, which Windows maps as data.
    target_link_options(${target} PRIVATE -nostdlib -Wl,-e,0)
  else()
    set(module ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.msg)
    add_custom_command(
      OUTPUT ${module}
      COMMAND ${CMAKE_COMMAND} -E copy ${catalogue} ${module}
      DEPENDS ${catalogue}
      COMMENT "Building the message module ${name}")
    add_custom_target(${target} ALL DEPENDS ${module})
  endif()
endfunction()
