// Whether the directory a launcher hands the virtual machine as java.home holds a Java
// runtime. Without one the machine starts and the command dies later on an internal error
// that says nothing of the installation; the launcher names the directory first.
#ifndef QV_LAUNCHER_JAVA_RUNTIME_CHECK_H_
#define QV_LAUNCHER_JAVA_RUNTIME_CHECK_H_

#include <optional>
#include <string>

// Returns nothing when dir holds a Java runtime (lib/modules of Java 9 and later, or
// lib/rt.jar of older ones), else what was found there instead, in a few words
// ("nothing", "a file, not a directory", "a directory without lib/modules or lib/rt.jar").
std::optional<std::string> missingJavaRuntime(const std::string& dir);

#endif  // QV_LAUNCHER_JAVA_RUNTIME_CHECK_H_
