#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/files.h"

namespace platform {
namespace {

TEST(Paths, HostConventions) {
  EXPECT_EQ('/', kDirSeparator);
  EXPECT_EQ(':', kPathListSeparator);
  EXPECT_STREQ("", kExecutableSuffix);
  EXPECT_EQ("/var/opt/qv/logs/", launcherTraceDirectory());
}

TEST(Paths, CurrentDirectoryFollowsChdirAndLongPaths) {
  testsupport::TempDir dir;
  // Deeper than the 999 characters a fixed buffer would hold.
  std::string deep = dir.path();
  while (deep.size() < 1200) deep += "/" + std::string(60, 'd');
  std::filesystem::create_directories(deep);
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(deep);
  const std::optional<std::string> current = currentDirectory();
  std::filesystem::current_path(saved);
  ASSERT_TRUE(current.has_value());
  EXPECT_EQ(std::filesystem::canonical(deep).string(), *current);
}

TEST(Paths, OwnExecutableIsThisTestProgram) {
  const std::optional<std::string> path = ownExecutablePath();
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(std::filesystem::canonical("/proc/self/exe").string(), *path);
  EXPECT_TRUE(path->ends_with("/platform_tests")) << *path;
}

}  // namespace
}  // namespace platform
