#include "rcmd/install_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "testsupport/files.h"

namespace rcmdclient {
namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::writeFile;

// Runs a test body in another working directory, going back afterwards.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::string& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedWorkingDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

// The host's separators: "/" and ":" on POSIX, "\" and ";" on Windows.
const std::string S(1, platform::kDirSeparator);
const std::string L(1, platform::kPathListSeparator);

// The name of the program file a bare command name finds: qvnode.exe on Windows.
const std::string kProgramFile = std::string("qvnode") + platform::kExecutableSuffix;

// A search-path directory that exists nowhere.
const std::string kMissingDir = platform::kWindowsHost ? "C:\\nonexistent-qv-dir" : "/nonexistent-qv-dir";

// tmp's path + relative, relative given with "/" between names, in the host's form.
std::string under(const TempDir& tmp, std::string relative) {
  for (char& c : relative) {
    if (c == '/') c = platform::kDirSeparator;
  }
  return tmp.path() + S + relative;
}

struct DirCase {
  const char* path;
  const char* dir;
};

TEST(InstallDirectory, ProgramsDirectoryThenSiblingBin) {
  const std::vector<DirCase> posix = {
      {"/opt/qv/bin/qvnode", "/opt/qv/bin/../bin/"},
      {"/opt/qv/sbin/qvnode.sh", "/opt/qv/sbin/../bin/"},
      {"./qvnode", "./../bin/"},
      {"tools/qvnode", "tools/../bin/"},
      {"/qvnode", "/../bin/"},
  };
  const std::vector<DirCase> windows = {
      {"C:\\App\\bin\\qvnode.exe", "C:\\App\\bin\\..\\bin\\"},
      {"C:\\App\\sbin\\qvnode.cmd", "C:\\App\\sbin\\..\\bin\\"},
      {".\\qvnode", ".\\..\\bin\\"},
      {"tools\\qvnode", "tools\\..\\bin\\"},
      {"\\qvnode.exe", "\\..\\bin\\"},
      {"\\\\server\\share\\bin\\qvnode.exe", "\\\\server\\share\\bin\\..\\bin\\"},
      // Without a backslash, a drive letter is the directory: the drive's current one.
      {"C:qvnode.exe", "C:\\..\\bin\\"},
      {"D:/App/bin/qvnode.exe", "D:\\..\\bin\\"},  // the forward slash separates nothing there
      {"C:\\App\\v1:2\\qvnode", "C:\\App\\v1:2\\..\\bin\\"},
  };
  for (const DirCase& c : platform::kWindowsHost ? windows : posix) {
    EXPECT_EQ(c.dir, installDirectory(c.path)) << c.path;
  }
}

TEST(InstallDirectory, BareNameIsFoundOnTheSearchPath) {
  TempDir tmp;
  testsupport::makeDirectories(under(tmp, "empty"));
  writeFile(under(tmp, "first/" + kProgramFile), "");
  writeFile(under(tmp, "second/" + kProgramFile), "");
  struct Case {
    std::string path;
    std::string dir;
  } cases[] = {
      {under(tmp, "empty") + L + under(tmp, "first") + L + under(tmp, "second"), under(tmp, "first/../bin/")},
      {under(tmp, "second/") + L + under(tmp, "first"), under(tmp, "second/../bin/")},
      {kMissingDir + L + under(tmp, "second"), under(tmp, "second/../bin/")},
  };
  for (const Case& c : cases) {
    ScopedEnv path("PATH", c.path);
    EXPECT_EQ(c.dir, installDirectory("qvnode")) << c.path;
    // A name that has its suffix already gets no second one.
    EXPECT_EQ(c.dir, installDirectory(kProgramFile)) << c.path;
  }
}

TEST(InstallDirectory, EmptySearchPathEntryIsTheWorkingDirectory) {
  TempDir tmp;
  writeFile(under(tmp, kProgramFile), "");
  ScopedWorkingDirectory cwd(tmp.path());
  ScopedEnv path("PATH", kMissingDir + L + L + (platform::kWindowsHost ? "C:\\windows" : "/usr/bin"));
  EXPECT_EQ("." + S + ".." + S + "bin" + S, installDirectory("qvnode"));
}

TEST(InstallDirectory, NotFoundMeansTheWorkingDirectorysSiblingBin) {
  TempDir tmp;
  writeFile(under(tmp, "elsewhere/" + kProgramFile), "");
  ScopedWorkingDirectory cwd(tmp.path());
  const std::string expected = std::filesystem::current_path().string() + S + ".." + S + "bin" + S;
  // Names in which this host sees no directory, though another host would.
  const std::vector<const char*> posix = {"C:qvnode", "C:\\App\\bin\\qvnode.exe"};
  const std::vector<const char*> windows = {"tools/qvnode", "./qvnode.exe"};
  {
    ScopedEnv path("PATH", under(tmp, "nothing-here"));
    EXPECT_EQ(expected, installDirectory("qvnode"));
    for (const char* name : platform::kWindowsHost ? windows : posix) EXPECT_EQ(expected, installDirectory(name));
  }
  ScopedEnv noPath("PATH", std::nullopt);
  EXPECT_EQ(expected, installDirectory("qvnode"));
}

TEST(CommandName, LastComponentWithoutExtensionInLowerCase) {
  struct Case {
    const char* path;
    const char* name;
  };
  const std::vector<Case> posix = {
      {"/opt/qv/bin/qvnode", "qvnode"},
      {"qvnode", "qvnode"},
      {"/opt/qv/bin/QvNode", "qvnode"},
      {"Report.EXE", "report"},
      {"x.tar.gz", "x.tar"},
      {"/opt/v1.2/bin/qvexec", "qvexec"},
      {"/opt/qv/bin/.hidden", ""},
      {"\xC3\x84Z.sh", "\xC3\x84z"},  // only A to Z change, never the bytes of other letters
      {"C:\\App\\bin\\Report.EXE", "c:\\app\\bin\\report"},  // a backslash separates nothing here
  };
  const std::vector<Case> windows = {
      {"C:\\App\\bin\\Report.EXE", "report"},
      {"qvnode", "qvnode"},
      {"C:\\opt\\qv\\bin\\QvNode.exe", "qvnode"},
      {"x.tar.gz", "x.tar"},
      {"C:\\opt\\v1.2\\bin\\qvexec", "qvexec"},
      {"C:\\opt\\qv\\bin\\.hidden", ""},
      {"\xC3\x84Z.exe", "\xC3\x84z"},  // only A to Z change, never the bytes of other letters
      {"C:/App/bin/Report.EXE", "c:/app/bin/report"},  // the forward slash separates nothing there
  };
  for (const Case& c : platform::kWindowsHost ? windows : posix) EXPECT_EQ(c.name, commandName(c.path)) << c.path;
}

}  // namespace
}  // namespace rcmdclient
