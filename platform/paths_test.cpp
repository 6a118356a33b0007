/*
 * Checks the path helpers under the conventions of the host the test is built for, with the
 * expected values chosen by kWindowsHost or _WIN32. The current directory belongs to the whole
 * process, so the test that changes it puts it back before the first assertion that could end the
 * test early.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/files.h"

namespace platform {
namespace {

TEST(Paths, HostConventions) {
  if (kWindowsHost) {
    EXPECT_EQ('\\', kDirSeparator);
    EXPECT_EQ(';', kPathListSeparator);
    EXPECT_STREQ(".exe", kExecutableSuffix);
    EXPECT_EQ("C:\\var\\opt\\qv\\logs\\", launcherTraceDirectory());
  } else {
    EXPECT_EQ('/', kDirSeparator);
    EXPECT_EQ(':', kPathListSeparator);
    EXPECT_STREQ("", kExecutableSuffix);
    EXPECT_EQ("/var/opt/qv/logs/", launcherTraceDirectory());
  }
}

TEST(Paths, CurrentDirectoryFollowsChdirAndLongPaths) {
  testsupport::TempDir dir;
  // Deeper than the 999 characters a fixed buffer would hold; on Windows, whose current
  // directory cannot be longer than MAX_PATH, past the 100 or so a small buffer holds.
  std::string deep = dir.path();
  while (deep.size() < (kWindowsHost ? 200u : 1200u)) deep += "/" + std::string(kWindowsHost ? 30 : 60, 'd');
  std::filesystem::create_directories(deep);
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(deep);
  const std::optional<std::string> current = currentDirectory();
  // Read back from the host instead of reusing deep: a symbolic link in the temporary path, or the
  // forward slashes appended above on Windows, would give the same directory another spelling.
  const std::string expected = std::filesystem::current_path().string();
  std::filesystem::current_path(saved);
  ASSERT_TRUE(current.has_value());
  EXPECT_EQ(expected, *current);
  EXPECT_TRUE(current->ends_with(std::string(kWindowsHost ? 30 : 60, 'd'))) << *current;
}

TEST(Paths, OwnExecutableIsThisTestProgram) {
  const std::optional<std::string> path = ownExecutablePath();
  ASSERT_TRUE(path.has_value());
#ifdef _WIN32
  EXPECT_TRUE(path->size() > 3 && path->substr(1, 2) == ":\\") << *path;  // absolute, with its drive
  EXPECT_TRUE(path->ends_with("\\platform_tests.exe")) << *path;
#else
  // On Linux this link leads to the running program's file, which gives an expected value
  // independent of the name the test was started by.
  EXPECT_EQ(std::filesystem::canonical("/proc/self/exe").string(), *path);
  EXPECT_TRUE(path->ends_with("/platform_tests")) << *path;
#endif
}

}  // namespace
}  // namespace platform
