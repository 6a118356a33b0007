// Child programs on POSIX: the program is resolved on the emulated machine
// (program_path.h), started with fork and execv, and waited for by polling.
#include "platform/process.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/host_status_posix.h"
#include "platform/paths.h"
#include "platform/program_path.h"
#include "platform/windows_files.h"

namespace platform {
namespace {

// The longest pause between two looks at a running child: short enough that a quick
// program's end is seen at once, long enough that a long wait costs no CPU to speak of.
constexpr std::chrono::milliseconds kLongestPause{20};

// A start fails as a file operation would, but for a file that is no program.
long startStatusOf(int error) { return error == ENOEXEC ? kErrorBadExeFormat : statusOfErrno(error); }

unsigned long exitCodeOf(int status) {
  if (WIFSIGNALED(status)) return kSignalledExitBase + static_cast<unsigned long>(WTERMSIG(status));
  return static_cast<unsigned long>(WEXITSTATUS(status));
}

// Children still running when their wait ended. Nobody can ask for their exit code any
// more, but each that ends stays a zombie until it is waited for; a long-running caller
// would gather them, so every later start reaps those that have ended meanwhile.
std::mutex abandonedMutex;
std::vector<pid_t> abandonedChildren;

void abandon(pid_t pid) {
  std::lock_guard<std::mutex> lock(abandonedMutex);
  abandonedChildren.push_back(pid);
}

void reapAbandoned() {
  std::lock_guard<std::mutex> lock(abandonedMutex);
  std::erase_if(abandonedChildren, [](pid_t pid) {
    pid_t result;
    do {
      result = waitpid(pid, nullptr, WNOHANG);
    } while (result < 0 && errno == EINTR);
    return result != 0;  // ended now, or no child of ours any more (someone else waited)
  });
}

std::string ownDirectory() {
  const std::optional<std::string> executable = ownExecutablePath();
  if (!executable) return "";
  const size_t slash = executable->rfind('/');
  return slash == std::string::npos ? "" : executable->substr(0, slash);
}

enum class WaitResult { kEnded, kRunning, kLost };

// Waits for the child pid at most timeoutMilliseconds; with kEnded its wait status is in
// *status.
WaitResult waitForChild(pid_t pid, std::uint32_t timeoutMilliseconds, int* status) {
  using Clock = std::chrono::steady_clock;
  const int flags = timeoutMilliseconds == kInfinite ? 0 : WNOHANG;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  std::chrono::milliseconds pause{1};
  while (true) {
    const pid_t result = waitpid(pid, status, flags);
    if (result == pid) return WaitResult::kEnded;
    if (result < 0 && errno != EINTR) return WaitResult::kLost;
    if (result < 0) continue;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return WaitResult::kRunning;
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, kLongestPause);
  }
}

}  // namespace

long currentProcessId() { return static_cast<long>(getpid()); }

long runProgram(const std::string& program, const std::vector<std::string>& arguments,
                std::uint32_t timeoutMilliseconds, unsigned long* exitCode, ChildOutput output) {
  reapAbandoned();
  const char* pathVariable = std::getenv("PATH");
  const std::optional<std::string> path =
      resolveProgramPath(program, ownDirectory(),
                         pathVariable == nullptr ? std::nullopt : std::optional<std::string>(pathVariable));
  if (!path) return kErrorFileNotFound;

  // Everything the child needs is built before the fork: between fork and exec a child of
  // a threaded process may only make async-signal-safe calls.
  std::vector<std::string> argumentStrings;
  argumentStrings.reserve(arguments.size() + 1);
  argumentStrings.push_back(*path);
  argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : argumentStrings) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // The child reports a failed exec through this pipe; a successful exec closes it, and the
  // parent reads the end of the file.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return startStatusOf(errno);
  int nullDevice = -1;
  if (output == ChildOutput::kDiscarded) {
    nullDevice = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nullDevice < 0) {
      const int error = errno;
      close(report[0]);
      close(report[1]);
      return startStatusOf(error);
    }
  }
  const pid_t pid = fork();
  if (pid < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    if (nullDevice >= 0) close(nullDevice);
    return startStatusOf(error);
  }
  if (pid == 0) {
    // dup2 clears close-on-exec on the copies, so the child keeps them.
    if (nullDevice >= 0 && (dup2(nullDevice, 1) < 0 || dup2(nullDevice, 2) < 0)) _exit(127);
    execv(argv[0], argv.data());
    const int error = errno;
    if (write(report[1], &error, sizeof error) < 0) {
      // The parent then sees an exit code of 127 instead; nothing more can be told.
    }
    _exit(127);
  }
  close(report[1]);
  if (nullDevice >= 0) close(nullDevice);
  int execError = 0;
  ssize_t n;
  do {
    n = read(report[0], &execError, sizeof execError);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof execError)) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return startStatusOf(execError);
  }

  int status = 0;
  switch (waitForChild(pid, timeoutMilliseconds, &status)) {
    case WaitResult::kEnded:
      if (exitCode != nullptr) *exitCode = exitCodeOf(status);
      return kErrorSuccess;
    case WaitResult::kRunning:
      abandon(pid);
      if (exitCode != nullptr) *exitCode = kStillActive;
      return kErrorSuccess;
    case WaitResult::kLost:
      break;
  }
  // Another part of the process waited for the child first (or ignores SIGCHLD), so its
  // exit code is gone.
  return kErrorGenFailure;
}

}  // namespace platform
