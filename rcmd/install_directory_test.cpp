#include "rcmd/install_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

TEST(InstallDirectory, ProgramsDirectoryThenSiblingBin) {
  struct Case {
    const char* path;
    const char* dir;
  } cases[] = {
      {"/opt/qv/bin/qvnode", "/opt/qv/bin/../bin/"},
      {"/opt/qv/sbin/qvnode.sh", "/opt/qv/sbin/../bin/"},
      {"./qvnode", "./../bin/"},
      {"tools/qvnode", "tools/../bin/"},
      {"/qvnode", "/../bin/"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.dir, installDirectory(c.path)) << c.path;
}

TEST(InstallDirectory, BareNameIsFoundOnTheSearchPath) {
  TempDir tmp;
  testsupport::makeDirectories(tmp.file("empty"));
  writeFile(tmp.file("first/qvnode"), "");
  writeFile(tmp.file("second/qvnode"), "");
  struct Case {
    std::string path;
    std::string dir;
  } cases[] = {
      {tmp.file("empty") + ":" + tmp.file("first") + ":" + tmp.file("second"), tmp.file("first/../bin/")},
      {tmp.file("second/") + ":" + tmp.file("first"), tmp.file("second/../bin/")},
      {"/nonexistent-qv-dir:" + tmp.file("second"), tmp.file("second/../bin/")},
  };
  for (const Case& c : cases) {
    ScopedEnv path("PATH", c.path);
    EXPECT_EQ(c.dir, installDirectory("qvnode")) << c.path;
  }
}

TEST(InstallDirectory, EmptySearchPathEntryIsTheWorkingDirectory) {
  TempDir tmp;
  writeFile(tmp.file("qvnode"), "");
  ScopedWorkingDirectory cwd(tmp.path());
  ScopedEnv path("PATH", "/nonexistent-qv-dir::/usr/bin");
  EXPECT_EQ("./../bin/", installDirectory("qvnode"));
}

TEST(InstallDirectory, NotFoundMeansTheWorkingDirectorysSiblingBin) {
  TempDir tmp;
  writeFile(tmp.file("elsewhere/qvnode"), "");
  ScopedWorkingDirectory cwd(tmp.path());
  const std::string expected = std::filesystem::current_path().string() + "/../bin/";
  {
    ScopedEnv path("PATH", tmp.file("nothing-here"));
    EXPECT_EQ(expected, installDirectory("qvnode"));
    // A drive letter or a backslash means nothing special on this host.
    EXPECT_EQ(expected, installDirectory("C:qvnode"));
    EXPECT_EQ(expected, installDirectory("C:\\App\\bin\\qvnode.exe"));
  }
  ScopedEnv noPath("PATH", std::nullopt);
  EXPECT_EQ(expected, installDirectory("qvnode"));
}

TEST(CommandName, LastComponentWithoutExtensionInLowerCase) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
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
  for (const Case& c : cases) EXPECT_EQ(c.name, commandName(c.path)) << c.path;
}

}  // namespace
}  // namespace rcmdclient
