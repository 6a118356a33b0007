// The host layer's file writes on POSIX (windows_files.h, new_files.h) as they treat the
// files they replace: protection, owner and group, symbolic links, a directory that takes no
// new file, leftovers of dead processes, and the flushes around each rename.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/effective_user_test_support.h"
#include "platform/new_files.h"
#include "platform/windows_files.h"
#include "testsupport/files.h"
#include "testsupport/program_runner.h"

namespace platform {
namespace {

using testsupport::listNames;
using testsupport::readFile;

// How this program runs itself under strace. LeakSanitizer stops the process with ptrace
// at its exit to look for leaks, which a process a tracer holds cannot do: in a sanitizer
// build the traced run goes without the leak check (the untraced runs keep it).
testsupport::ProgramRun tracedRun() {
  testsupport::ProgramRun traced;
  const char* options = std::getenv("ASAN_OPTIONS");
  traced.env["ASAN_OPTIONS"] = std::string(options == nullptr ? "" : options) + ":detect_leaks=0";
  return traced;
}
using testsupport::writeFile;

// A write of content to a file, as one of the two writers does it.
struct Writer {
  const char* name;
  std::function<long(const std::string& path, const std::string& content)> write;
};

// replaceFileContent, and copyFile from a source file made for the purpose.
std::vector<Writer> writers(const std::string& sourceDirectory) {
  return {
      {"replaceFileContent", [](const std::string& path, const std::string& content) {
         return replaceFileContent(path, content);
       }},
      {"copyFile", [sourceDirectory](const std::string& path, const std::string& content) {
         writeFile(sourceDirectory + "/source", content);
         return copyFile(sourceDirectory + "/source", path);
       }},
  };
}

struct stat statOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(0, ::lstat(path.c_str(), &info)) << path;
  return info;
}

void setMode(const std::string& path, mode_t mode) { ASSERT_EQ(0, ::chmod(path.c_str(), mode)) << path; }

// Each test gets a machine of its own, which an ordinary user can reach; drive C: is its
// drive_c, and C:\etc the directory the files under test lie in.
class FileWritesPosixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::makeDirectories(onDisk("etc"));
    testsupport::makeDirectories(machine_.file("source"));
    for (const std::string& directory : {machine_.path(), machine_.file("drive_c"), onDisk("etc")}) {
      setMode(directory, 0755);
    }
    // Where copyFile's sources are written, by whichever user the test is.
    setMode(sourceDirectory(), 0777);
  }

  std::string onDisk(const std::string& relative) const { return machine_.file("drive_c/" + relative); }
  std::string sourceDirectory() const { return machine_.file("source"); }

  testsupport::TempDir machine_;
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
};

TEST_F(FileWritesPosixTest, AFileTheUserMayNotWriteIsLeftAlone) {
  if (!runsAsRoot()) GTEST_SKIP() << "switching to an ordinary user needs root";
  // The directory lets anyone make files: the file's own protection is what refuses.
  setMode(onDisk("etc"), 0777);
  for (const Writer& writer : writers(sourceDirectory())) {
    SCOPED_TRACE(writer.name);
    writeFile(onDisk("etc/passwd"), "old\n");
    setMode(onDisk("etc/passwd"), 0444);
    {
      ScopedEffectiveUser nobody;
      EXPECT_EQ(kErrorAccessDenied, writer.write("C:\\etc\\passwd", "new\n"));
      // A file the user may write is replaced, though it belongs to root.
      writeFile(onDisk("etc/group"), "old\n");
      setMode(onDisk("etc/group"), 0666);
      EXPECT_EQ(kErrorSuccess, writer.write("C:\\etc\\group", "new\n"));
    }
    EXPECT_EQ("old\n", readFile(onDisk("etc/passwd")));
    EXPECT_EQ(0444u, statOf(onDisk("etc/passwd")).st_mode & 07777);
    EXPECT_EQ("new\n", readFile(onDisk("etc/group")));
    EXPECT_EQ((std::vector<std::string>{"group", "passwd"}), listNames(onDisk("etc")));
    // Root may write it, as an open in place would let root.
    EXPECT_EQ(kErrorSuccess, writer.write("C:\\etc\\passwd", "root's\n"));
    EXPECT_EQ("root's\n", readFile(onDisk("etc/passwd")));
  }
}

TEST_F(FileWritesPosixTest, AnImmutableFileIsLeftAlone) {
  if (!runsAsRoot()) GTEST_SKIP() << "making a file immutable needs root";
  writeFile(onDisk("etc/passwd"), "old\n");
  const std::string quoted = "'" + onDisk("etc/passwd") + "'";
  if (std::system(("chattr +i " + quoted + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "this file system keeps no immutable flag";
  }
  // Taken off again whatever happens, or the machine could not be removed.
  struct Mutable {
    std::string quoted;
    ~Mutable() { EXPECT_EQ(0, std::system(("chattr -i " + quoted).c_str())); }
  } again{quoted};
  for (const Writer& writer : writers(sourceDirectory())) {
    SCOPED_TRACE(writer.name);
    EXPECT_EQ(kErrorAccessDenied, writer.write("C:\\etc\\passwd", "new\n"));
  }
  EXPECT_EQ("old\n", readFile(onDisk("etc/passwd")));
  EXPECT_EQ(std::vector<std::string>{"passwd"}, listNames(onDisk("etc")));
}

TEST_F(FileWritesPosixTest, OwnerGroupAndModeAreKept) {
  if (!runsAsRoot()) GTEST_SKIP() << "giving files away needs root";
  // The set-group-ID bit too, which a change of owner clears.
  for (const mode_t mode : {mode_t{0640}, mode_t{02750}}) {
    SCOPED_TRACE(mode);
    writeFile(onDisk("etc/passwd"), "old\n");
    ASSERT_EQ(0, ::chown(onDisk("etc/passwd").c_str(), kOrdinaryUser, kOrdinaryGroup));
    setMode(onDisk("etc/passwd"), mode);
    ASSERT_EQ(kErrorSuccess, replaceFileContent("C:\\etc\\passwd", "new\n"));
    const struct stat info = statOf(onDisk("etc/passwd"));
    EXPECT_EQ(kOrdinaryUser, info.st_uid);
    EXPECT_EQ(kOrdinaryGroup, info.st_gid);
    EXPECT_EQ(mode, info.st_mode & 07777);
    EXPECT_EQ("new\n", readFile(onDisk("etc/passwd")));
  }
  // A copy keeps the target's owner and takes the source's permissions.
  writeFile(sourceDirectory() + "/source", "copied\n");
  setMode(sourceDirectory() + "/source", 0604);
  ASSERT_EQ(kErrorSuccess, copyFile(sourceDirectory() + "/source", "C:\\etc\\passwd"));
  EXPECT_EQ(kOrdinaryUser, statOf(onDisk("etc/passwd")).st_uid);
  EXPECT_EQ(0604u, statOf(onDisk("etc/passwd")).st_mode & 07777);
  // The launchers' own files too.
  ASSERT_TRUE(replaceFile(onDisk("etc/passwd"), "1234"));
  EXPECT_EQ(kOrdinaryUser, statOf(onDisk("etc/passwd")).st_uid);
  EXPECT_EQ(kOrdinaryGroup, statOf(onDisk("etc/passwd")).st_gid);

  // An ordinary user cannot give a file away: the write still goes through, and the file
  // is the writer's, as after any rename.
  setMode(onDisk("etc"), 0777);
  writeFile(onDisk("etc/group"), "old\n");
  setMode(onDisk("etc/group"), 0666);
  {
    ScopedEffectiveUser nobody;
    EXPECT_EQ(kErrorSuccess, replaceFileContent("C:\\etc\\group", "new\n"));
  }
  EXPECT_EQ("new\n", readFile(onDisk("etc/group")));
  EXPECT_EQ(kOrdinaryUser, statOf(onDisk("etc/group")).st_uid);
  EXPECT_EQ(0666u, statOf(onDisk("etc/group")).st_mode & 07777);
  EXPECT_EQ((std::vector<std::string>{"group", "passwd"}), listNames(onDisk("etc")));
}

TEST_F(FileWritesPosixTest, ALinkToSomethingElseThanAFileWritesToItAndNeverReplacesIt) {
  // A pipe without a reader stands for a device (a link to /dev/full would do, but a fault
  // here would then put a plain file in /dev/full's place).
  std::filesystem::remove_all(onDisk("data"));
  testsupport::makeDirectories(onDisk("data"));
  ASSERT_EQ(0, ::mkfifo(onDisk("data/pipe").c_str(), 0666));
  testsupport::makeSymlink("../data/pipe", onDisk("etc/passwd"));
  for (const Writer& writer : writers(sourceDirectory())) {
    SCOPED_TRACE(writer.name);
    EXPECT_NE(kErrorSuccess, writer.write("C:\\etc\\passwd", "new\n"));  // no reader: ENXIO
    EXPECT_TRUE(S_ISFIFO(statOf(onDisk("data/pipe")).st_mode));
    EXPECT_TRUE(S_ISLNK(statOf(onDisk("etc/passwd")).st_mode));
    EXPECT_EQ((std::vector<std::string>{"pipe"}), listNames(onDisk("data")));
  }
}

TEST_F(FileWritesPosixTest, SymbolicLinksAreWrittenThrough) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link (below C:\) and what it holds
    std::string target;                                      // the file the text reaches
    bool targetExists;
  } cases[] = {
      {"beside", {{"etc/passwd", "passwd.real"}}, "etc/passwd.real", true},
      {"in another directory", {{"etc/passwd", "../data/passwd"}}, "data/passwd", true},
      // Each relative link is taken from its own directory.
      {"a chain",
       {{"etc/passwd", "../data/first"}, {"data/first", "second"}, {"data/second", onDisk("data/last")}},
       "data/last",
       true},
      {"dangling", {{"etc/passwd", "../data/made"}}, "data/made", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(onDisk("data"));
    std::filesystem::remove_all(onDisk("etc"));
    testsupport::makeDirectories(onDisk("data"));
    testsupport::makeDirectories(onDisk("etc"));
    for (const auto& [link, target] : c.links) testsupport::makeSymlink(target, onDisk(link));
    if (c.targetExists) writeFile(onDisk(c.target), "old\n");
    std::vector<std::string> names = listNames(onDisk("etc"));
    for (const std::string& name : listNames(onDisk("data"))) names.push_back(name);
    if (!c.targetExists) names.push_back("made");

    ASSERT_EQ(kErrorSuccess, replaceFileContent("C:\\etc\\passwd", "new\n"));
    EXPECT_EQ("new\n", readFile(onDisk(c.target)));
    for (const auto& [link, target] : c.links) {
      EXPECT_TRUE(S_ISLNK(statOf(onDisk(link)).st_mode)) << link;
    }
    std::vector<std::string> namesAfter = listNames(onDisk("etc"));
    for (const std::string& name : listNames(onDisk("data"))) namesAfter.push_back(name);
    EXPECT_EQ(names, namesAfter) << "the links stay, and no new file is left over";
  }

  // Links that lead round in a circle reach no file.
  testsupport::makeSymlink("group", onDisk("etc/passwd"));
  testsupport::makeSymlink("passwd", onDisk("etc/group"));
  EXPECT_NE(kErrorSuccess, replaceFileContent("C:\\etc\\passwd", "new\n"));
  EXPECT_EQ((std::vector<std::string>{"group", "passwd"}), listNames(onDisk("etc")));
}

TEST_F(FileWritesPosixTest, AWritableFileInADirectoryThatTakesNoNewFileIsWrittenInPlace) {
  if (!runsAsRoot()) GTEST_SKIP() << "switching to an ordinary user needs root";
  for (const Writer& writer : writers(sourceDirectory())) {
    SCOPED_TRACE(writer.name);
    writeFile(onDisk("etc/passwd"), "old content, longer than the new\n");
    setMode(onDisk("etc/passwd"), 0666);
    const ino_t inode = statOf(onDisk("etc/passwd")).st_ino;
    {
      ScopedEffectiveUser nobody;
      EXPECT_EQ(kErrorSuccess, writer.write("C:\\etc\\passwd", "new\n"));
      // A file that is not there yet cannot be made there.
      EXPECT_EQ(kErrorAccessDenied, writer.write("C:\\etc\\group", "new\n"));
    }
    EXPECT_EQ("new\n", readFile(onDisk("etc/passwd")));
    EXPECT_EQ(inode, statOf(onDisk("etc/passwd")).st_ino);
    EXPECT_EQ(0666u, statOf(onDisk("etc/passwd")).st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{"passwd"}, listNames(onDisk("etc")));
  }
}

TEST_F(FileWritesPosixTest, LeftoversOfEndedProcessesGo) {
  // A process that has ended, and been reaped: its id is free.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  const std::string ended = std::to_string(child);
  // One that runs: the test's parent.
  const std::string running = std::to_string(::getppid());
  const std::vector<std::string> leftovers = {"passwd." + ended + ".new", "passwd." + running + ".new",
                                              "passwd.bak." + ended + ".new", "passwd.x" + ended + ".new"};

  // Each writer clears the leftovers of the file it writes, and no others.
  const std::vector<std::function<bool()>> writes = {
      [] { return replaceFileContent("C:\\etc\\passwd", "new\n") == kErrorSuccess; },
      [this] {
        writeFile(sourceDirectory() + "/source", "new\n");
        return copyFile(sourceDirectory() + "/source", "C:\\etc\\passwd") == kErrorSuccess;
      },
      [this] { return replaceFile(onDisk("etc/passwd"), "new\n"); },
  };
  for (const auto& write : writes) {
    for (const std::string& leftover : leftovers) writeFile(onDisk("etc/" + leftover), "part");
    ASSERT_TRUE(write());
    EXPECT_EQ((std::vector<std::string>{"passwd", "passwd." + running + ".new", "passwd.bak." + ended + ".new",
                                        "passwd.x" + ended + ".new"}),
              listNames(onDisk("etc")));
    for (const std::string& leftover : leftovers) std::filesystem::remove(onDisk("etc/" + leftover));
  }
}

// Run alone by the next test, under strace with the flush of the directory failing; as a
// test of its own it only checks a plain replacement.
TEST_F(FileWritesPosixTest, AReplacementIsDoneOnceRenamed) {
  writeFile(onDisk("etc/passwd"), "old\n");
  EXPECT_EQ(kErrorSuccess, replaceFileContent("C:\\etc\\passwd", "new\n"));
  EXPECT_EQ("new\n", readFile(onDisk("etc/passwd")));
}

TEST_F(FileWritesPosixTest, AFailedFlushOfTheDirectoryDoesNotUndoTheWrite) {
  // The new text is what every reader sees once renamed: a caller told of a failure then
  // would report a change not made (acctgen printing the entry it wrote).
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  const std::string log = machine_.file("strace.log");
  testsupport::ProgramRun run = tracedRun();
  run.executable = "/usr/bin/strace";
  if (!testsupport::fileExists(run.executable)) GTEST_SKIP() << "strace is not installed";
  // The first fsync is the new file's, the second the directory's.
  run.argv = {run.executable, "-f", "-qq", "-y", "-o", log, "-e", "trace=fsync", "-e", "inject=fsync:error=EIO:when=2",
              std::string(self, static_cast<size_t>(length)),
              "--gtest_filter=FileWritesPosixTest.AReplacementIsDoneOnceRenamed"};
  const testsupport::ProgramResult result = testsupport::runProgram(run);
  ASSERT_TRUE(result.exited);
  const std::string trace = readFile(log).value_or("");
  if (trace.empty()) GTEST_SKIP() << "strace cannot trace here: " << result.err;
  EXPECT_NE(std::string::npos, trace.find("/etc>) = -1 EIO (Input/output error) (INJECTED)")) << trace;
  EXPECT_EQ(0, result.status) << result.out;
}

TEST_F(FileWritesPosixTest, EveryRenameIsFlushedBeforeAndAfter) {
  // This program's own writing tests, run again under strace.
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  testsupport::ProgramRun run = tracedRun();
  run.executable = std::string(QV_SCRIPTS_DIR) + "/check-durable-renames";
  run.argv = {run.executable, std::string(self, static_cast<size_t>(length)),
              "--gtest_filter=WindowsFilesTest.*:NewFiles.*:RegistryKeyTest.*:FileWritesPosixTest.OwnerGroupAndModeAreKept:"
              "FileWritesPosixTest.SymbolicLinksAreWrittenThrough:FileWritesPosixTest.LeftoversOfEndedProcessesGo"};
  const testsupport::ProgramResult result = testsupport::runProgram(run);
  ASSERT_TRUE(result.exited);
  if (result.status == 77) GTEST_SKIP() << result.err;
  EXPECT_EQ(0, result.status) << result.out << result.err;
  EXPECT_NE(std::string::npos, result.out.find(" renames, each flushed before and after")) << result.out;
  EXPECT_EQ(std::string::npos, result.out.find(" 0 renames")) << result.out;
}

}  // namespace
}  // namespace platform
