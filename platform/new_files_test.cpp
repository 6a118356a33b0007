#include "platform/new_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#ifdef _WIN32
#include <io.h>
#endif

#include "platform/paths.h"
#include "testsupport/files.h"

namespace platform {
namespace {

mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(0, stat(path.c_str(), &info)) << path;
  return info.st_mode & 0777;
}

#ifdef _WIN32
// The restriction is the C runtime's mask on Windows, which every later test of this
// process would meet in the files it writes: the mask the process started with comes back
// when the test ends.
class ScopedFileMask {
 public:
  ScopedFileMask() : saved_(_umask(0)) { _umask(saved_); }
  ~ScopedFileMask() { _umask(saved_); }

 private:
  int saved_;
};
#else
struct ScopedFileMask {
  ~ScopedFileMask() {}  // nothing to restore: the restriction is this layer's own flag there
};
#endif

// One test, in order: the restriction cannot be lifted within a process.
TEST(NewFiles, RestrictionReachesOnlyFilesMadeHere) {
  ScopedFileMask keepMask;
  testsupport::TempDir dir;
  ASSERT_FALSE(newFilesRestricted());
  ASSERT_TRUE(replaceFile(dir.file("before"), "1"));
  EXPECT_NE(0u, modeOf(dir.file("before")) & S_IWUSR);

  restrictNewFiles();
  EXPECT_TRUE(newFilesRestricted());
  ASSERT_TRUE(replaceFile(dir.file("pid"), "1234"));
  EXPECT_EQ(0u, modeOf(dir.file("pid")) & 0222);
  EXPECT_EQ("1234", testsupport::readFile(dir.file("pid")).value_or(""));
  // A file without write permission is still replaced, whole.
  ASSERT_TRUE(replaceFile(dir.file("pid"), "99"));
  EXPECT_EQ("99", testsupport::readFile(dir.file("pid")).value_or(""));
  EXPECT_EQ(0u, modeOf(dir.file("pid")) & 0222);

  // On POSIX other code of the process (the Java side) keeps the host's usual permissions.
  // On Windows the mask is the C runtime's, which reaches all that this runtime creates
  // (the Java virtual machine brings a runtime of its own).
  std::ofstream(dir.file("other")) << "y";
  if (kWindowsHost) {
    EXPECT_EQ(0u, modeOf(dir.file("other")) & 0222);
  } else {
    EXPECT_NE(0u, modeOf(dir.file("other")) & S_IWUSR);
  }

  errno = 0;
  EXPECT_FALSE(replaceFile(dir.file("missing/pid"), "1"));
  EXPECT_EQ(ENOENT, errno);
  EXPECT_EQ((std::vector<std::string>{"before", "other", "pid"}), testsupport::listNames(dir.path()))
      << "no temporary file is left behind";
}

TEST(NewFiles, LeftoversOfProcessesThatNoLongerRunGo) {
  // No process has that id: past the largest a POSIX host gives, and far beyond those
  // Windows hands out. Names that only look like leftovers of the file stay.
  testsupport::TempDir dir;
  const std::vector<std::string> leftovers = {"pid.999999996.new", "pid.0999999996.new", "pid.file.999999996.new",
                                              "pidfile.999999996.new"};
  for (const std::string& leftover : leftovers) testsupport::writeFile(dir.file(leftover), "part");
  ASSERT_TRUE(replaceFile(dir.file("pid"), "1"));
  EXPECT_EQ((std::vector<std::string>{"pid", "pid.0999999996.new", "pid.file.999999996.new", "pidfile.999999996.new"}),
            testsupport::listNames(dir.path()));
}

}  // namespace
}  // namespace platform
