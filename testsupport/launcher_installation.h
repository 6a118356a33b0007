// A product installation for launcher tests: an installation directory whose lib/qv.jar is
// one of the built stand-in jars, its j2re directory the build's Java runtime, and an
// emulated machine whose registry points the launchers at it. On Windows, where there is no
// Java runtime, lib/qv.jar and the runtime's lib/modules are empty files, and the programs
// run against the stand-in jvm.dll beside them (launcher/standin_jvm.cpp).
#ifndef QV_TESTSUPPORT_LAUNCHER_INSTALLATION_H_
#define QV_TESTSUPPORT_LAUNCHER_INSTALLATION_H_

#include <string>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/program_runner.h"

namespace testsupport {

class LauncherInstallation {
 public:
  LauncherInstallation();

  // The installation directory, in the host's form.
  const std::string& base() const { return base_; }
  // Returns a path inside the test's temporary directory.
  std::string file(const std::string& relative) const { return dir_.file(relative); }

  // Lays out lib/ anew: the first jar as qv.jar, the others under their own names.
  void useJars(const std::vector<std::string>& jars);
  // Returns the path of a built stand-in jar.
  static std::string standinJar(const std::string& jar);

  // A run of the program (in build/bin) started under name, as a link of that name in a bin
  // directory would start it, with the launcher variables cleared, a UTF-8 locale, and the
  // temporary directory as working directory.
  ProgramRun run(const std::string& program, const std::string& name, const std::vector<std::string>& args) const;

 private:
  TempDir dir_;
  std::string base_;
};

// Returns text as the string data of a .reg file holds it: "\\" and "\"" escaped.
std::string regString(const std::string& text);

// Installs the build into prefix as `cmake --install` does; returns whether that worked.
bool installProduct(const std::string& prefix);

// Returns the message a launcher shows when the Java virtual machine cannot be created for
// the command or daemon name.
std::string cannotCreateJvmMessage(const std::string& name);

// Returns the options a launcher echoed with QV_SHOW_JVM_OPTS set ("addJVMOption(): "
// lines of text), in order.
std::vector<std::string> shownJvmOptions(const std::string& text);

// Returns the sorted names in dir that are symbolic links to target.
std::vector<std::string> linksTo(const std::string& dir, const std::string& target);

}  // namespace testsupport

#endif  // QV_TESTSUPPORT_LAUNCHER_INSTALLATION_H_
