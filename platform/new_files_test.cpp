#include "platform/new_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#include "testsupport/files.h"

namespace platform {
namespace {

mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(0, stat(path.c_str(), &info)) << path;
  return info.st_mode & 0777;
}

// One test, in order: the restriction cannot be lifted within a process.
TEST(NewFiles, RestrictionReachesOnlyFilesMadeHere) {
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

  // Other code of the process (the Java side) keeps the host's usual permissions.
  std::ofstream(dir.file("other")) << "y";
  EXPECT_NE(0u, modeOf(dir.file("other")) & S_IWUSR);

  errno = 0;
  EXPECT_FALSE(replaceFile(dir.file("missing/pid"), "1"));
  EXPECT_EQ(ENOENT, errno);
  EXPECT_EQ((std::vector<std::string>{"before", "other", "pid"}), testsupport::listNames(dir.path()))
      << "no temporary file is left behind";
}

}  // namespace
}  // namespace platform
