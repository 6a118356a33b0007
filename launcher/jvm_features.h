// What the Java virtual machine the launchers are linked with offers, asked of it before it
// is created: which profiler and which garbage-collector log option it understands.
#ifndef QV_LAUNCHER_JVM_FEATURES_H_
#define QV_LAUNCHER_JVM_FEATURES_H_

#include <string>

// Returns whether the virtual machine is of Java 9 or later: it implements JNI 9, logs
// through unified logging (-Xlog) and ships no hprof profiling agent.
bool jvmIsJava9OrLater();

// Returns the option that writes the garbage collector's log to file: -Xlog:gc:file=<file>
// where the machine has unified logging (where -Xloggc prints a deprecation warning on
// standard output), else -Xloggc:<file>.
std::string gcLogOption(const std::string& file);

// Returns the profiling option for a command: the hprof agent writing hprofFile where the
// machine has it, else a Flight Recorder recording dumped at exit into recordingFile.
std::string profilerOption(const std::string& hprofFile, const std::string& recordingFile);

#endif  // QV_LAUNCHER_JVM_FEATURES_H_
