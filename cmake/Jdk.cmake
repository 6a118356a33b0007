# Locates the Java 17 development kit whose libjvm the launchers link at load time.
# QV_JDK_HOME may name it; otherwise Debian's OpenJDK 17 is used. The Windows build, which
# has no kit for Windows, takes only the kit's jni.h (see the end of this file).
set(QV_JDK_HOME "" CACHE PATH "Java 17 development kit the launchers are linked against")
if(NOT QV_JDK_HOME)
  file(GLOB _qv_jdk_candidates /usr/lib/jvm/java-17-openjdk-*)
  list(SORT _qv_jdk_candidates)
  foreach(_candidate IN LISTS _qv_jdk_candidates)
    if(EXISTS ${_candidate}/include/jni.h AND EXISTS ${_candidate}/lib/server/libjvm.so)
      set(QV_JDK_HOME ${_candidate} CACHE PATH "" FORCE)
      break()
    endif()
  endforeach()
endif()
if(NOT QV_JDK_HOME OR NOT EXISTS ${QV_JDK_HOME}/include/jni.h)
  message(FATAL_ERROR "No Java 17 development kit found; run scripts/bootstrap or set QV_JDK_HOME")
endif()
message(STATUS "Java development kit: ${QV_JDK_HOME}")

set(QV_JVM_LIBRARY_DIR ${QV_JDK_HOME}/lib/server)
set(QV_JAVAC ${QV_JDK_HOME}/bin/javac)
set(QV_JAR ${QV_JDK_HOME}/bin/jar)

add_library(qv_jvm INTERFACE)
if(NOT WIN32)
  # The Java virtual machine as a link-time dependency, found again at run time through the RPATH.
  target_include_directories(qv_jvm INTERFACE ${QV_JDK_HOME}/include ${QV_JDK_HOME}/include/linux)
  target_link_libraries(qv_jvm INTERFACE ${QV_JVM_LIBRARY_DIR}/libjvm.so)
  target_link_options(qv_jvm INTERFACE "-Wl,-rpath,${QV_JVM_LIBRARY_DIR}")
else()
  # Windows: the launchers import the invocation functions from jvm.dll, which the loader
  # finds beside the program or along the library search path when the process starts.
  # jni.h is the host kit's; its Linux jni_md.h is replaced by ours for Windows x64, and the
  # import library is made from our list of the functions imported (windows-jvm/).
  set(QV_WINDOWS_JVM_DIR ${CMAKE_CURRENT_LIST_DIR}/windows-jvm)
  set(QV_JVM_DEF ${QV_WINDOWS_JVM_DIR}/jvm.def)
  if(CMAKE_DLLTOOL)
    set(_qv_dlltool ${CMAKE_DLLTOOL})
  else()
    find_program(_qv_dlltool NAMES x86_64-w64-mingw32-dlltool dlltool REQUIRED)
  endif()
  set(_qv_jvm_import_library ${CMAKE_BINARY_DIR}/jvm/libjvm.dll.a)
  add_custom_command(
    OUTPUT ${_qv_jvm_import_library}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/jvm
    COMMAND ${_qv_dlltool} --input-def ${QV_JVM_DEF} --dllname jvm.dll --output-lib ${_qv_jvm_import_library}
    DEPENDS ${QV_JVM_DEF}
    COMMENT "Making the import library of jvm.dll"
    VERBATIM)
  add_custom_target(qv_jvm_import_library DEPENDS ${_qv_jvm_import_library})
  target_include_directories(qv_jvm INTERFACE ${QV_WINDOWS_JVM_DIR} ${QV_JDK_HOME}/include)
  target_link_libraries(qv_jvm INTERFACE ${_qv_jvm_import_library})
  # Followed by every target that links qv_jvm, so the library exists before their link.
  add_dependencies(qv_jvm qv_jvm_import_library)
endif()
