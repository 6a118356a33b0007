#include "platform/std_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/new_files.h"
#include "platform/paths.h"
#include "testsupport/files.h"

// Each case changes the process's descriptors, so it runs in a child process (a death
// test) that reports through its exit status; 0 means every check held.
namespace platform {
namespace {

// The test's directory. On Windows a death test's child process runs the test again from
// its start, so a directory of its own would not be the parent's: the child finds the
// parent's through the environment it inherits, and makes none.
class TestDir {
 public:
  TestDir() {
    if (const char* inherited = std::getenv(kVariable)) {
      path_ = inherited;
    } else {
      own_.emplace();
      path_ = own_->path();
      environment_.emplace(kVariable, path_);
    }
  }
  std::string file(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  static constexpr const char* kVariable = "QV_STD_STREAMS_TEST_DIR";
  std::optional<testsupport::TempDir> own_;
  std::optional<testsupport::ScopedEnv> environment_;
  std::string path_;
};

// Whether descriptor fd leads to the null device.
bool leadsToNullDevice(int fd) {
#ifdef _WIN32
  // Both faces of the stream: the C runtime's descriptor and the process's standard handle.
  const DWORD handles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  const HANDLE standard = GetStdHandle(handles[fd]);
  return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) == FILE_TYPE_CHAR &&
         GetFileType(standard) == FILE_TYPE_CHAR && write(fd, "x", 1) == 1;
#else
  char target[4096];
  const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
  return n >= 0 && std::string(target, n) == "/dev/null";
#endif
}

TEST(StdStreamsDeathTest, BothOutputStreamsGoIntoTheFile) {
  TestDir dir;
  const std::string path = dir.file("daemon.out");
  EXPECT_EXIT(
      {
        std::string error;
        if (!redirectOutputStreams(path, &error)) std::_Exit(2);
        std::printf("stdio out;");
        std::fflush(stdout);
        std::fprintf(stderr, "stdio err;");
        std::fflush(stderr);  // the Windows C runtime buffers stderr that is no console
        if (write(1, "fd1;", 4) != 4 || write(2, "fd2", 3) != 3) std::_Exit(3);
#ifdef _WIN32
        // What Java's streams write goes through the process's standard handles.
        DWORD written = 0;
        if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), ";handle1", 8, &written, nullptr) ||
            !WriteFile(GetStdHandle(STD_ERROR_HANDLE), ";handle2", 8, &written, nullptr)) {
          std::_Exit(4);
        }
#endif
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(std::string("stdio out;stdio err;fd1;fd2") + (kWindowsHost ? ";handle1;handle2" : ""),
            testsupport::readFile(path).value_or("<none>"));
}

TEST(StdStreamsDeathTest, AFileThatCannotBeOpenedLeavesNullStreams) {
  TestDir dir;
  const std::string path = dir.file("missing/daemon.out");
  EXPECT_EXIT(
      {
        std::string error;
        if (redirectOutputStreams(path, &error)) std::_Exit(2);
        if (error != "No such file or directory") std::_Exit(3);
        if (!leadsToNullDevice(1) || !leadsToNullDevice(2)) std::_Exit(4);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(StdStreamsDeathTest, DetachedInputIsEmptyAndKeepsItsNumber) {
  TestDir dir;
  testsupport::writeFile(dir.file("data"), "payload");
  EXPECT_EXIT(
      {
        detachStandardInput();
        char c;
        if (read(0, &c, 1) != 0) std::_Exit(2);
#ifdef _WIN32
        DWORD n = 1;
        if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &n, nullptr) || n != 0) std::_Exit(4);
#endif
        const int fd = open(dir.file("data").c_str(), O_RDONLY);
        if (fd == 0) std::_Exit(3);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(StdStreamsDeathTest, RestrictedOutputFileHasNoWritePermission) {
  TestDir dir;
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
  // Windows knows only the read-only attribute: no one may write.
  EXPECT_EQ(kWindowsHost ? 0u : 0444u, info.st_mode & (kWindowsHost ? 0222 : 0777));
  EXPECT_EQ("x", testsupport::readFile(path).value_or(""));
}

}  // namespace
}  // namespace platform
