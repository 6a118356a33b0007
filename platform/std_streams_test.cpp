#include "platform/std_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/new_files.h"
#include "testsupport/files.h"

// Each case changes the process's descriptors, so it runs in a child process (a death
// test) that reports through its exit status; 0 means every check held.
namespace platform {
namespace {

std::string descriptorTarget(int fd) {
  char target[4096];
  const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
  return n < 0 ? "" : std::string(target, n);
}

TEST(StdStreamsDeathTest, BothOutputStreamsGoIntoTheFile) {
  testsupport::TempDir dir;
  const std::string path = dir.file("daemon.out");
  EXPECT_EXIT(
      {
        std::string error;
        if (!redirectOutputStreams(path, &error)) std::_Exit(2);
        std::printf("stdio out;");
        std::fflush(stdout);
        std::fprintf(stderr, "stdio err;");
        if (write(1, "fd1;", 4) != 4 || write(2, "fd2", 3) != 3) std::_Exit(3);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ("stdio out;stdio err;fd1;fd2", testsupport::readFile(path).value_or("<none>"));
}

TEST(StdStreamsDeathTest, AFileThatCannotBeOpenedLeavesNullStreams) {
  testsupport::TempDir dir;
  const std::string path = dir.file("missing/daemon.out");
  EXPECT_EXIT(
      {
        std::string error;
        if (redirectOutputStreams(path, &error)) std::_Exit(2);
        if (error != "No such file or directory") std::_Exit(3);
        if (descriptorTarget(1) != "/dev/null" || descriptorTarget(2) != "/dev/null") std::_Exit(4);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(StdStreamsDeathTest, DetachedInputIsEmptyAndKeepsItsNumber) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("data"), "payload");
  EXPECT_EXIT(
      {
        detachStandardInput();
        char c;
        if (read(0, &c, 1) != 0) std::_Exit(2);
        const int fd = open(dir.file("data").c_str(), O_RDONLY);
        if (fd == 0) std::_Exit(3);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(StdStreamsDeathTest, RestrictedOutputFileHasNoWritePermission) {
  testsupport::TempDir dir;
  const std::string path = dir.file("daemon.out");
  EXPECT_EXIT(
      {
        restrictNewFiles();
        std::string error;
        if (!redirectOutputStreams(path, &error)) std::_Exit(2);
        if (write(1, "x", 1) != 1) std::_Exit(3);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  struct stat info {};
  ASSERT_EQ(0, stat(path.c_str(), &info));
  EXPECT_EQ(0444u, info.st_mode & 0777);
  EXPECT_EQ("x", testsupport::readFile(path).value_or(""));
}

}  // namespace
}  // namespace platform
