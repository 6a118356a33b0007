// The Windows form of the program runner: CreateProcessA with the argument vector quoted
// by the standard rules, pipes read by threads, and a job object so that a child killed for
// time takes its own children with it.
#include <windows.h>

#include <thread>

#include "platform/windows_command_line.h"
#include "testsupport/child_environment.h"
#include "testsupport/program_runner.h"

namespace testsupport {
namespace {

// The environment block of the child: "NAME=value" texts, each ended by a NUL, and a NUL
// after the last.
std::string environmentBlock(const ProgramRun& run) {
  std::string block;
  for (const std::string& entry : childEnvironment(run.env, true)) block += entry + '\0';
  return block + '\0';
}

// The file to start: as named, or with ".exe" added when only that exists, as a command
// interpreter finds it (tests name the built programs without the suffix).
std::string executableFile(const std::string& named) {
  if (GetFileAttributesA(named.c_str()) == INVALID_FILE_ATTRIBUTES &&
      GetFileAttributesA((named + ".exe").c_str()) != INVALID_FILE_ATTRIBUTES) {
    return named + ".exe";
  }
  return named;
}

void readAll(HANDLE from, std::string* into) {
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0) into->append(buffer, got);
}

struct Handle {
  HANDLE h = nullptr;
  ~Handle() { close(); }
  void close() {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = nullptr;
  }
};

// A pipe whose child end is inherited and whose parent end is not.
bool makePipe(Handle* parentEnd, Handle* childEnd, bool childReads) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
  parentEnd->h = childReads ? writeEnd : readEnd;
  childEnd->h = childReads ? readEnd : writeEnd;
  SetHandleInformation(parentEnd->h, HANDLE_FLAG_INHERIT, 0);
  return true;
}

}  // namespace


ProgramResult runProgram(const ProgramRun& run) {
  ProgramResult result;
  Handle outRead, outWrite, errRead, errWrite, inParent, inChild;
  if (!makePipe(&outRead, &outWrite, false) || !makePipe(&errRead, &errWrite, false)) {
    result.err = "pipe failed";
    return result;
  }
  // Gone before the child exists, so no write of the child can find it; a stream the child
  // starts without is not read at all.
  if (run.stdoutReaderGone || run.stdoutClosed) outRead.close();
  if (run.stderrClosed) errRead.close();
  if (run.stdinClosed) {
    // No handle at all: the child's standard input handle is null.
  } else if (run.stdinData) {
    if (!makePipe(&inParent, &inChild, true)) {
      result.err = "pipe failed";
      return result;
    }
  } else {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    inChild.h = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                            nullptr);
  }

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inChild.h;
  startup.hStdOutput = run.stdoutClosed ? nullptr : outWrite.h;
  startup.hStdError = run.stderrClosed ? nullptr : errWrite.h;
  std::string commandLine = platform::windowsCommandLine(run.argv);
  std::string environment = environmentBlock(run);
  const std::string executable = executableFile(run.executable);
  Handle job;
  job.h = CreateJobObjectA(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job.h, JobObjectExtendedLimitInformation, &limits, sizeof limits);

  PROCESS_INFORMATION process{};
  // Now and then Wine fails to create a process that it creates the next time: a failure
  // other than a missing or unrunnable program is tried again, twice at most.
  DWORD startError = ERROR_SUCCESS;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) Sleep(50);
    std::string line = commandLine;  // CreateProcessA may write into its command line
    if (CreateProcessA(executable.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, environment.data(),
                       run.cwd.empty() ? nullptr : run.cwd.c_str(), &startup, &process)) {
      startError = ERROR_SUCCESS;
      break;
    }
    startError = GetLastError();
    if (startError == ERROR_FILE_NOT_FOUND || startError == ERROR_PATH_NOT_FOUND || startError == ERROR_BAD_EXE_FORMAT ||
        startError == ERROR_ACCESS_DENIED || startError == ERROR_DIRECTORY) {
      break;
    }
  }
  if (startError != ERROR_SUCCESS) {
    // As a POSIX shell reports a program it cannot run.
    result.exited = true;
    result.status = 127;
    result.err = "cannot start " + executable + ": error " + std::to_string(startError);
    return result;
  }
  Handle processHandle, threadHandle;
  processHandle.h = process.hProcess;
  threadHandle.h = process.hThread;
  AssignProcessToJobObject(job.h, process.hProcess);
  ResumeThread(process.hThread);
  // Only the child holds its ends now, so the reads end when the child (and whatever it
  // started with them) has gone.
  outWrite.close();
  errWrite.close();
  inChild.close();

  std::thread outReader;
  if (outRead.h != nullptr) outReader = std::thread(readAll, outRead.h, &result.out);
  std::thread errReader;
  if (errRead.h != nullptr) errReader = std::thread(readAll, errRead.h, &result.err);
  std::thread inputWriter;
  if (run.stdinData && !run.stdinClosed) {
    inputWriter = std::thread([&] {
      DWORD written = 0;
      const std::string& data = *run.stdinData;
      for (size_t done = 0; done < data.size(); done += written) {
        if (!WriteFile(inParent.h, data.data() + done, static_cast<DWORD>(data.size() - done), &written, nullptr)) {
          break;
        }
      }
      if (!run.stdinStaysOpen) inParent.close();
    });
  }

  if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(run.timeoutSeconds) * 1000) == WAIT_TIMEOUT) {
    result.timedOut = true;
    TerminateJobObject(job.h, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  // A child that ended may leave its own children holding the pipes; they go with the job.
  job.close();
  // A write the child no longer reads fails once the child's end has gone with it.
  if (inputWriter.joinable()) inputWriter.join();
  inParent.close();
  if (outReader.joinable()) outReader.join();
  if (errReader.joinable()) errReader.join();

  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  if (!result.timedOut) {
    result.exited = true;
    result.status = static_cast<int>(exitCode);
  }
  return result;
}

}  // namespace testsupport
