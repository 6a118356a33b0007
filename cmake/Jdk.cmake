# Locates the Java 17 development kit whose libjvm the launchers link at load time.
# QV_JDK_HOME may name it; otherwise Debian's OpenJDK 17 is used.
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

# The Java virtual machine as a link-time dependency, found again at run time through the RPATH.
add_library(qv_jvm INTERFACE)
target_include_directories(qv_jvm INTERFACE ${QV_JDK_HOME}/include ${QV_JDK_HOME}/include/linux)
target_link_libraries(qv_jvm INTERFACE ${QV_JVM_LIBRARY_DIR}/libjvm.so)
target_link_options(qv_jvm INTERFACE "-Wl,-rpath,${QV_JVM_LIBRARY_DIR}")
