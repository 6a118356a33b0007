#include "testsupport/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "testsupport/child_environment.h"

namespace testsupport {
namespace {

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

double now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

}  // namespace


ProgramResult runProgram(const ProgramRun& run) {
  ProgramResult result;
  int outPipe[2], errPipe[2], inPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0 || pipe2(inPipe, O_CLOEXEC) != 0) {
    result.err = "pipe failed";
    return result;
  }
  std::vector<std::string> argvStrings = run.argv;
  std::vector<std::string> envStrings = childEnvironment(run.env, false);
  std::vector<char*> argvPointers = pointers(argvStrings);
  std::vector<char*> envPointers = pointers(envStrings);

  // An output pipe the child does not get, or whose reader has gone before the child exists
  // (so that no write of the child can find it), is not read.
  if (run.stdoutReaderGone || run.stdoutClosed) {
    close(outPipe[0]);
    outPipe[0] = -1;
  }
  if (run.stderrClosed) {
    close(errPipe[0]);
    errPipe[0] = -1;
  }
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (run.stdinClosed) {
      close(0);
    } else if (run.stdinData) {
      dup2(inPipe[0], 0);
    } else {
      int devNull = open("/dev/null", O_RDONLY);
      dup2(devNull, 0);
    }
    // The pipes are close-on-exec: a closed stream stays closed in the program.
    if (run.stdoutClosed) {
      close(1);
    } else {
      dup2(outPipe[1], 1);
    }
    if (run.stderrClosed) {
      close(2);
    } else {
      dup2(errPipe[1], 2);
    }
    // The runner ignores SIGPIPE for itself; the child starts with the default, as from a
    // shell.
    signal(SIGPIPE, SIG_DFL);
    if (!run.cwd.empty() && chdir(run.cwd.c_str()) != 0) _exit(126);
    execve(run.executable.c_str(), argvPointers.data(), envPointers.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  close(inPipe[0]);
  signal(SIGPIPE, SIG_IGN);

  std::string pendingInput = run.stdinClosed ? "" : run.stdinData.value_or("");
  int inFd = inPipe[1];
  int heldInput = -1;  // the input kept open, once its data is written
  if (pendingInput.empty()) {
    if (run.stdinStaysOpen && !run.stdinClosed) {
      heldInput = inFd;
    } else {
      close(inFd);
    }
    inFd = -1;
  }
  int openReaders = (outPipe[0] >= 0 ? 1 : 0) + (errPipe[0] >= 0 ? 1 : 0);
  const double deadline = now() + run.timeoutSeconds;
  while (openReaders > 0) {
    pollfd fds[3] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
    int waitMs = static_cast<int>((deadline - now()) * 1000);
    if (waitMs <= 0) {
      kill(-pid, SIGKILL);
      result.timedOut = true;
      break;
    }
    if (poll(fds, inFd >= 0 ? 3 : 2, waitMs) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buffer, n);
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        (i == 0 ? outPipe[0] : errPipe[0]) = -1;
        --openReaders;
      }
    }
    if (inFd >= 0 && fds[2].revents != 0) {
      ssize_t n = write(inFd, pendingInput.data(), pendingInput.size());
      if (n > 0) pendingInput.erase(0, n);
      if (n < 0 || pendingInput.empty()) {
        if (n >= 0 && run.stdinStaysOpen) {
          heldInput = inFd;
        } else {
          close(inFd);
        }
        inFd = -1;
      }
    }
  }
  if (outPipe[0] >= 0) close(outPipe[0]);
  if (errPipe[0] >= 0) close(errPipe[0]);
  if (inFd >= 0) close(inFd);
  if (heldInput >= 0) close(heldInput);

  // The child may outlive the pipes (it closed them, or had none): it is still given only
  // until the deadline.
  int status = 0;
  for (;;) {
    const pid_t waited = waitpid(pid, &status, result.timedOut ? 0 : WNOHANG);
    if (waited == pid || (waited < 0 && errno != EINTR)) break;
    if (waited == 0 && now() >= deadline) {
      kill(-pid, SIGKILL);
      result.timedOut = true;
    } else if (waited == 0) {
      const timespec pause = {0, 1000000};
      nanosleep(&pause, nullptr);
    }
  }
  if (WIFEXITED(status)) {
    result.exited = true;
    result.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace testsupport
