#include "platform/new_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "testsupport/files.h"

namespace platform {
namespace {

mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(0, stat(path.c_str(), &info));
  return info.st_mode & 0777;
}

// One test, in order: the restriction cannot be lifted within a process.
TEST(NewFiles, RestrictionReachesOnlyFilesOpenedHere) {
  testsupport::TempDir dir;
  ASSERT_FALSE(newFilesRestricted());
  std::FILE* before = openNewFile(dir.file("before"));
  ASSERT_NE(nullptr, before);
  std::fputs("x", before);
  std::fclose(before);
  EXPECT_NE(0u, modeOf(dir.file("before")) & S_IWUSR);

  restrictNewFiles();
  EXPECT_TRUE(newFilesRestricted());
  std::FILE* after = openNewFile(dir.file("after"));
  ASSERT_NE(nullptr, after);
  EXPECT_EQ(1u, std::fwrite("12", 2, 1, after)) << "the creator may still write what it opened";
  std::fclose(after);
  EXPECT_EQ(0u, modeOf(dir.file("after")) & 0222);
  EXPECT_EQ("12", testsupport::readFile(dir.file("after")).value_or(""));

  // Other code of the process (the Java side) keeps the host's usual permissions.
  std::ofstream(dir.file("other")) << "y";
  EXPECT_NE(0u, modeOf(dir.file("other")) & S_IWUSR);

  EXPECT_EQ(nullptr, openNewFile(dir.file("missing/dir/file")));
}

}  // namespace
}  // namespace platform
