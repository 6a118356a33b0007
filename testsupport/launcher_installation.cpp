/*
 * Builds a throwaway installation with a matching registry file, and supplies helpers for checking
 * what launchers print and link. The constructor fills base_ inside the temporary directory, then
 * records that path in the registry. run() starts nothing: it prepares a ProgramRun whose
 * QV_MACHINE names the registry's directory, which the caller can adjust before passing it to the
 * runner.
 */
#include "testsupport/launcher_installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/paths.h"

namespace testsupport {
namespace {

const std::string kSep(1, platform::kDirSeparator);

}  // namespace

// For example, C:\inst becomes C:\\inst.
std::string regString(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// base_ is computed from dir_, so dir_ must stay declared before it in the class.
LauncherInstallation::LauncherInstallation() : base_(dir_.path() + kSep + "inst") {
  if (platform::kWindowsHost) {
    // No Java runtime for Windows here: the stand-in jvm.dll reads nothing of the
    // installation. What the launcher itself looks at is there, empty: the main jar, and
    // the runtime's lib/modules that tells it a Java runtime is installed.
    writeFile(base_ + "/lib/qv.jar", "");
    writeFile(base_ + "/j2re/lib/modules", "");
  } else {
    // Comes before the j2re link because creating lib also creates base_, where that link is
    // placed.
    useJars({"standins.jar"});
    makeSymlink(QV_JDK_HOME, base_ + "/j2re");
  }
  makeDirectories(base_ + "/logs");
  writeFile(dir_.file("machine/registry.reg"),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\Vantorix\\Settings]\n"
            "\"InstallPath\"=\"" + regString(base_) + "\"\n");
}

std::string LauncherInstallation::standinJar(const std::string& jar) { return std::string(QV_STANDIN_DIR) + "/" + jar; }

void LauncherInstallation::useJars(const std::vector<std::string>& jars) {
  // remove_all deletes symbolic links themselves, so the built jars they point to survive.
  std::filesystem::remove_all(base_ + "/lib");
  makeDirectories(base_ + "/lib");
  for (size_t i = 0; i < jars.size(); ++i) {
    // {"standins.jar", "b.jar"} gives lib/qv.jar, leading to standins.jar, and lib/b.jar.
    makeSymlink(standinJar(jars[i]), base_ + "/lib/" + (i == 0 ? "qv.jar" : jars[i]));
  }
}

ProgramRun LauncherInstallation::run(const std::string& program, const std::string& name,
                                     const std::vector<std::string>& args) const {
  ProgramRun run;
  run.executable = programDirectory() + "/" + program;
  run.argv = {dir_.path() + kSep + "bin" + kSep + name};
  run.argv.insert(run.argv.end(), args.begin(), args.end());
  run.env = {{"QV_MACHINE", dir_.file("machine")}, {"LC_ALL", "C.UTF-8"}};
  // An empty optional unsets the variable in the child, so values exported in the tester's shell
  // cannot change the outcome.
  for (const char* name : {"QV_DTRACE", "QV_SHOW_JVM_OPTS", "QV_USE_ENV", "QV_JVM_OPTS", "QV_VERBOSE_TRACE",
                           "QV_GC_TRACE", "QV_EPROF_TRACE", "FOREGROUND", "STANDIN_PROPS", "STANDIN_CREATE_FILE",
                           "STANDIN_READ_STDIN", "STANDIN_STDERR", "STANDIN_THROW",
                           "STANDIN_JVM_CREATE_RESULT", "STANDIN_JVM_VERSION", "STANDIN_JVM_RECORD"}) {
    run.env[name] = std::nullopt;
  }
  run.cwd = dir_.path();
  return run;
}

bool installProduct(const std::string& prefix) {
  ProgramRun install;
  install.executable = QV_CMAKE_COMMAND;
  install.argv = {"cmake", "--install", QV_BUILD_DIR, "--prefix", prefix};
  ProgramResult result = runProgram(install);
  // A run ended by a signal or the time limit keeps status -1, so it fails here too.
  EXPECT_EQ(0, result.status) << result.out << result.err;
  return result.exited && result.status == 0;
}

std::string cannotCreateJvmMessage(const std::string& name) {
  return "ERROR:   Cannot create Java Virtual Machine for " + name + ".";
}

std::vector<std::string> shownJvmOptions(const std::string& text) {
  const std::string marker = "addJVMOption(): ";
  std::vector<std::string> shown;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // rfind from position 0 matches only at the start of the line; a marker further in is ignored.
    if (line.rfind(marker, 0) == 0) shown.push_back(line.substr(marker.size()));
  }
  return shown;
}

std::vector<std::string> linksTo(const std::string& dir, const std::string& target) {
  std::vector<std::string> links;
  for (const auto& name : listNames(dir)) {
    std::error_code notALink;
    // For anything but a link, read_symlink returns an empty path and sets the error instead of
    // throwing. The link's stored text is compared, without resolving it.
    if (std::filesystem::read_symlink(dir + "/" + name, notALink) == target) links.push_back(name);
  }
  return links;
}

}  // namespace testsupport
