/*
 * Runs the file operations on Windows paths, but prepares and inspects the files through the
 * host's own paths, so the path mapping is tested along with each operation. The fixture points
 * QV_MACHINE at a fresh directory, and the functions then find drive C: in its drive_c. Many tests
 * end by listing a directory: a temporary file left beside the target would show up there as an
 * extra name. The tests built on Windows alone add attributes, leftovers of other processes and
 * the real machine, where QV_MACHINE is unset.
 */
#include "platform/windows_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <string>

#include "platform/paths.h"
#include "testsupport/files.h"

namespace platform {
namespace {

// Permissions a copy or a replacement keeps: on Windows the read-only attribute is all a
// mode can say, and a read-only file is not replaced.
constexpr unsigned kCopiedMode = kWindowsHost ? 0444 : 0640;
// On POSIX 0604 differs from the 0644 a new file gets under the common umask 022, so finding it
// afterwards shows it was carried over.
constexpr unsigned kReplacedMode = kWindowsHost ? 0666 : 0604;

using testsupport::fileExists;
using testsupport::listNames;
using testsupport::readFile;
using testsupport::writeFile;

// Each test gets a machine of its own; drive C: is its drive_c.
class WindowsFilesTest : public ::testing::Test {
 protected:
  // Goes round the mapping under test: onDisk("etc/passwd") is the file the functions know as
  // C:\etc\passwd.
  std::string onDisk(const std::string& relative) { return machine_.file("drive_c/" + relative); }
  unsigned modeOf(const std::string& relative) {
    struct stat info;
    EXPECT_EQ(0, ::stat(onDisk(relative).c_str(), &info)) << relative;
    // The mask drops the file type bits, which would spoil the comparison with a plain mode.
    return info.st_mode & 07777;
  }

  testsupport::TempDir machine_;
  // Members are initialised in the order they are declared, so this must stay below machine_,
  // whose path it uses.
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
};

TEST_F(WindowsFilesTest, DirectoriesExistAndAreCreatedOneAtATime) {
  testsupport::makeDirectories(onDisk("cygwin/home"));
  writeFile(onDisk("cygwin/file"), "x");
  EXPECT_TRUE(directoryExists("C:\\cygwin\\home"));
  // A small drive letter, forward slashes and a slash at the end still name the same directory.
  EXPECT_TRUE(directoryExists("c:/cygwin/home/"));
  EXPECT_FALSE(directoryExists("C:\\cygwin\\file"));
  EXPECT_FALSE(directoryExists("C:\\cygwin\\none"));

  EXPECT_EQ(kErrorSuccess, createDirectory("C:\\cygwin\\home\\ann"));
  EXPECT_TRUE(directoryExists("C:\\cygwin\\home\\ann"));
  EXPECT_EQ(kErrorAlreadyExists, createDirectory("C:\\cygwin\\home\\ann"));
  EXPECT_EQ(kErrorAlreadyExists, createDirectory("C:\\cygwin\\file"));
  EXPECT_EQ(kErrorPathNotFound, createDirectory("C:\\cygwin\\none\\ann"));
  // A file where the parent should be is a missing path too. On POSIX mkdir reports this as
  // ENOTDIR, not ENOENT, so the status comes by another branch than in the case above.
  EXPECT_EQ(kErrorPathNotFound, createDirectory("C:\\cygwin\\file\\ann"));
  EXPECT_FALSE(fileExists(onDisk("cygwin/none")));
}

TEST_F(WindowsFilesTest, OnlyFilesCanBeOpenedForReading) {
  writeFile(onDisk("quinta/agent.ini"), "");
  EXPECT_TRUE(fileCanBeRead("C:\\quinta\\agent.ini"));
  // POSIX opens a directory for reading without complaint; it is the check for a regular file
  // after the open that refuses it.
  EXPECT_FALSE(fileCanBeRead("C:\\quinta"));
  EXPECT_FALSE(fileCanBeRead("C:\\quinta\\none.ini"));
}

TEST_F(WindowsFilesTest, TheShortFormOfAPathThatExistsIsThePath) {
  // The name authorized_keys2 does not fit the 8.3 form, so a real short name would differ from
  // the path and fail the comparison.
  writeFile(onDisk("cygwin/home/ann/.ssh/authorized_keys2"), "");
  std::string shortPath;
  for (const char* path : {"C:\\cygwin\\home\\ann", "C:\\cygwin\\home\\ann\\.ssh\\authorized_keys2"}) {
    ASSERT_EQ(kErrorSuccess, shortPathOf(path, &shortPath)) << path;
    EXPECT_EQ(path, shortPath);
  }
  EXPECT_EQ(kErrorFileNotFound, shortPathOf("C:\\cygwin\\home\\bob", &shortPath));
}

TEST_F(WindowsFilesTest, CopyReplacesTheTargetAndKeepsThePermissions) {
  writeFile(onDisk("etc/passwd"), "root:x:0\nann:x:1\n");
  ASSERT_EQ(0, ::chmod(onDisk("etc/passwd").c_str(), kCopiedMode));
  // Being longer than the source, the old backup would leave its tail behind if it were
  // overwritten without being cut.
  writeFile(onDisk("etc/passwd.bak"), "an older backup, longer than the file\n");
  EXPECT_EQ(kErrorSuccess, copyFile("C:\\etc\\passwd", "C:\\etc\\passwd.bak"));
  EXPECT_EQ("root:x:0\nann:x:1\n", readFile(onDisk("etc/passwd.bak")));
  EXPECT_EQ(kCopiedMode, modeOf("etc/passwd.bak"));
  EXPECT_EQ((std::vector<std::string>{"passwd", "passwd.bak"}), listNames(onDisk("etc")));
}

TEST_F(WindowsFilesTest, FailedCopiesLeaveTheTargetAsItWas) {
  writeFile(onDisk("etc/passwd"), "new\n");
  testsupport::makeDirectories(onDisk("etc/dir.bak"));
  writeFile(onDisk("etc/old.bak"), "old\n");
  EXPECT_EQ(kErrorFileNotFound, copyFile("C:\\etc\\missing", "C:\\etc\\old.bak"));
  // Here the target's directory is missing, which is told apart from the missing source above: the
  // path is not found, rather than the file.
  EXPECT_EQ(kErrorPathNotFound, copyFile("C:\\etc\\passwd", "C:\\none\\passwd.bak"));
  EXPECT_EQ(kErrorAccessDenied, copyFile("C:\\etc\\passwd", "C:\\etc\\dir.bak"));
  EXPECT_EQ(kErrorAccessDenied, copyFile("C:\\etc", "C:\\etc\\old.bak"));
  EXPECT_EQ("old\n", readFile(onDisk("etc/old.bak")));
  // A directory as target is refused; the copy must not land inside it under the source's name.
  EXPECT_TRUE(listNames(onDisk("etc/dir.bak")).empty());
  EXPECT_EQ((std::vector<std::string>{"dir.bak", "old.bak", "passwd"}), listNames(onDisk("etc")));
}

TEST_F(WindowsFilesTest, ReadsWholeFiles) {
  // With the four bytes added below, 200004 bytes do not fit one 65536-byte buffer: three full
  // ones hold 196608, so the pieces must be joined in order.
  std::string big(200000, 'x');
  big += "\nend";
  writeFile(onDisk("big"), big);
  std::string content = "unchanged";
  ASSERT_EQ(kErrorSuccess, readWholeFile("C:\\big", &content));
  EXPECT_EQ(big, content);
  content = "unchanged";
  EXPECT_EQ(kErrorFileNotFound, readWholeFile("C:\\none", &content));
  testsupport::makeDirectories(onDisk("dir"));
  EXPECT_EQ(kErrorAccessDenied, readWholeFile("C:\\dir", &content));
  // Both failures leave the caller's string alone, because the bytes are gathered in a local
  // string and moved out only on success.
  EXPECT_EQ("unchanged", content);
}

TEST_F(WindowsFilesTest, ReplacementTakesThePlaceOfTheOldFileOrCreatesOne) {
  writeFile(onDisk("etc/passwd"), "old content that is longer\n");
  ASSERT_EQ(0, ::chmod(onDisk("etc/passwd").c_str(), kReplacedMode));
  ASSERT_EQ(kErrorSuccess, replaceFileContent("C:\\etc\\passwd", "new\n"));
  EXPECT_EQ("new\n", readFile(onDisk("etc/passwd")));
  EXPECT_EQ(kReplacedMode, modeOf("etc/passwd"));

  // Empty content for a file that does not exist yet must still create it, though there is nothing
  // to write.
  ASSERT_EQ(kErrorSuccess, replaceFileContent("C:\\etc\\group", ""));
  EXPECT_EQ("", readFile(onDisk("etc/group")));
  EXPECT_EQ((std::vector<std::string>{"group", "passwd"}), listNames(onDisk("etc")));
}

TEST_F(WindowsFilesTest, FailedReplacementLeavesNothingBehind) {
  testsupport::makeDirectories(onDisk("etc/passwd"));
  EXPECT_EQ(kErrorAccessDenied, replaceFileContent("C:\\etc\\passwd", "new\n"));
  EXPECT_EQ(kErrorPathNotFound, replaceFileContent("C:\\none\\passwd", "new\n"));
  EXPECT_EQ(std::vector<std::string>{"passwd"}, listNames(onDisk("etc")));
  EXPECT_FALSE(fileExists(onDisk("none")));
}

TEST_F(WindowsFilesTest, NamesWindowsRefusesAreNotWritten) {
  writeFile(onDisk("etc/source"), "x");
  // The faulty part may also be a directory on the way, as in C:\e*c\ab. In the last entry the
  // parent sub is missing as well, and the name must be reported first. The literal with \x1f is
  // split because the b after it would otherwise be read as part of the hex escape.
  const std::string refused[] = {
      "C:\\etc\\a<b",      "C:\\etc\\a>b", "C:\\etc\\a:b",  "C:\\etc\\a\"b",     "C:\\etc\\a|b",
      "C:\\etc\\a?b",      "C:\\etc\\a*b", "C:\\etc\\a\x01", "C:\\etc\\a\x1f" "b", "C:\\etc\\a\tb",
      "C:\\etc\\ab ",      "C:\\etc\\ab.", "C:\\etc\\...",  "C:\\etc. \\ab",     "C:\\e*c\\ab",
      "C:/etc/sub/a?b",
  };
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_EQ(kErrorInvalidName, replaceFileContent(name, "new\n"));
    // The source exists, so the name of the target is the only reason left for the refusal.
    EXPECT_EQ(kErrorInvalidName, copyFile("C:\\etc\\source", name));
    EXPECT_EQ(kErrorInvalidName, createDirectory(name));
  }
  EXPECT_EQ(std::vector<std::string>{"source"}, listNames(onDisk("etc")));
  EXPECT_EQ(std::vector<std::string>{"etc"}, listNames(machine_.file("drive_c")));

  // The drive's colon, "." and "..", and dots and blanks inside a name are no such names.
  for (const std::string name : {"C:\\etc\\.\\a.b c", "c:/etc/../etc/.profile"}) {
    SCOPED_TRACE(name);
    // The first name lands in etc as "a.b c", the second leaves etc and comes back to it as
    // .profile; the listing below shows both.
    EXPECT_EQ(kErrorSuccess, replaceFileContent(name, "new\n"));
  }
  EXPECT_EQ(kErrorSuccess, createDirectory("C:\\etc\\..\\new dir"));
  EXPECT_EQ((std::vector<std::string>{".profile", "a.b c", "source"}), listNames(onDisk("etc")));
}

TEST_F(WindowsFilesTest, WritesStoppedPartWayLeaveTheOldFile) {
  QV_SKIP_ON_WINDOWS("a limit on the size of the files a process writes");
  const std::string big(100000, 'b');
  writeFile(onDisk("big"), big);
  writeFile(onDisk("old"), "old\n");
  {
    // At half the size of big, the limit stops each write with part of the content already out.
    // Both files are made before it is set, since big itself would exceed it, and the inner block
    // keeps it to these two calls.
    testsupport::ScopedFileSizeLimit limit(50000);
    EXPECT_EQ(kErrorDiskFull, copyFile("C:\\big", "C:\\old"));
    EXPECT_EQ(kErrorDiskFull, replaceFileContent("C:\\old", big));
  }
  EXPECT_EQ("old\n", readFile(onDisk("old")));
  EXPECT_EQ((std::vector<std::string>{"big", "old"}), listNames(machine_.file("drive_c")));
}

#ifdef _WIN32
TEST_F(WindowsFilesTest, OnWindowsAReadOnlyFileIsLeftAloneAndOtherAttributesAreKept) {
  writeFile(onDisk("etc/source"), "copied\n");
  writeFile(onDisk("etc/passwd"), "old\n");
  // Read-only is refused by writableInPlace before a new file is made, for the replacement and the
  // copy alike.
  ASSERT_TRUE(SetFileAttributesA(onDisk("etc/passwd").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(kErrorAccessDenied, replaceFileContent("C:\\etc\\passwd", "new\n"));
  EXPECT_EQ(kErrorAccessDenied, copyFile("C:\\etc\\source", "C:\\etc\\passwd"));
  EXPECT_EQ("old\n", readFile(onDisk("etc/passwd")));

  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  // Setting these attributes also clears read-only, without which the replacement would be refused
  // again. Hidden is no obstacle here: copyFile alone turns down a hidden target.
  ASSERT_TRUE(SetFileAttributesA(onDisk("etc/passwd").c_str(), kKept));
  ASSERT_EQ(kErrorSuccess, replaceFileContent("C:\\etc\\passwd", "new\n"));
  EXPECT_EQ("new\n", readFile(onDisk("etc/passwd")));
  // Masked, because the new file may carry other attributes, such as the archive one, that are not
  // under test.
  EXPECT_EQ(kKept, GetFileAttributesA(onDisk("etc/passwd").c_str()) & kKept);
  EXPECT_EQ((std::vector<std::string>{"passwd", "source"}), listNames(onDisk("etc")));
}

TEST_F(WindowsFilesTest, OnWindowsLeftoversOfProcessesThatNoLongerRunGo) {
  // No process has that id (Windows' ids are multiples of 4, far smaller); the test's own
  // is taken over by its next replacement.
  const std::string gone = "passwd.4294967292.new";
  const std::string mine = "passwd." + std::to_string(GetCurrentProcessId()) + ".new";
  // The third name also starts with "passwd." but belongs to passwd.bak, so clearing up for passwd
  // must leave it where it is.
  for (const std::string& leftover : {gone, mine, std::string("passwd.bak.4294967292.new")}) {
    writeFile(onDisk("etc/" + leftover), "part");
  }
  writeFile(onDisk("etc/source"), "copied\n");
  ASSERT_EQ(kErrorSuccess, replaceFileContent("C:\\etc\\passwd", "new\n"));
  EXPECT_EQ((std::vector<std::string>{"passwd", "passwd.bak.4294967292.new", "source"}), listNames(onDisk("etc")));
  // The replacement has removed this one, so it is planted again to show that copyFile clears up
  // as well.
  writeFile(onDisk("etc/" + gone), "part");
  ASSERT_EQ(kErrorSuccess, copyFile("C:\\etc\\source", "C:\\etc\\passwd"));
  EXPECT_EQ((std::vector<std::string>{"passwd", "passwd.bak.4294967292.new", "source"}), listNames(onDisk("etc")));
}

// Without QV_MACHINE the programs manage the real machine: its paths are the host's.
TEST(WindowsFilesOnTheRealMachine, PathsAreTheHostsOwn) {
  testsupport::ScopedEnv noMachine("QV_MACHINE", std::nullopt);
  testsupport::TempDir dir;
  // The blanks and the length keep this name out of the 8.3 form, so the short form asked for
  // below has to differ from it.
  const std::string folder = dir.path() + "\\Long Folder Name";
  ASSERT_EQ(kErrorSuccess, createDirectory(folder));
  EXPECT_TRUE(directoryExists(folder));
  ASSERT_EQ(kErrorSuccess, replaceFileContent(folder + "\\settings.props", "a=1\n"));
  ASSERT_EQ(kErrorSuccess, copyFile(folder + "\\settings.props", folder + "\\settings.bak"));
  std::string content;
  ASSERT_EQ(kErrorSuccess, readWholeFile(folder + "\\settings.bak", &content));
  EXPECT_EQ("a=1\n", content);
  EXPECT_TRUE(fileCanBeRead(folder + "\\settings.bak"));
  std::string shortPath;
  ASSERT_EQ(kErrorSuccess, shortPathOf(folder + "\\settings.props", &shortPath));
  EXPECT_EQ(std::string::npos, shortPath.find(' ')) << shortPath;  // 8.3 names hold no blank
  // Reading through the short form shows that it names the same file, not merely that it looks
  // short.
  ASSERT_EQ(kErrorSuccess, readWholeFile(shortPath, &content));
  EXPECT_EQ("a=1\n", content);
  EXPECT_EQ(kErrorFileNotFound, shortPathOf(folder + "\\none", &shortPath));
}
#endif

}  // namespace
}  // namespace platform
