// Child programs on Windows: CreateProcessA with the arguments quoted into one command
// line, the parent's handles inherited, and a wait on the process handle.
#include <windows.h>

#include <cstdlib>
#include <optional>

#include "platform/emulated_machine.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/program_path.h"
#include "platform/windows_command_line.h"
#include "platform/windows_files.h"

namespace platform {
namespace {

std::string ownDirectory() {
  const std::optional<std::string> executable = ownExecutablePath();
  if (!executable) return "";
  const size_t separator = executable->find_last_of("\\/");
  return separator == std::string::npos ? "" : executable->substr(0, separator);
}

// What to start: the file, or nothing for CreateProcessA's own search of the command
// line's first word.
struct Start {
  std::optional<std::string> application;
  std::string firstArgument;
};

// Resolves program as the header says, or answers kErrorFileNotFound.
long startOf(const std::string& program, Start* start) {
  if (usesEmulatedMachine()) {
    const char* pathVariable = std::getenv("PATH");
    const std::optional<std::string> path = resolveProgramPath(
        program, ownDirectory(), pathVariable == nullptr ? std::nullopt : std::optional<std::string>(pathVariable));
    if (!path) return kErrorFileNotFound;
    start->application = *path;
    start->firstArgument = *path;
    return kErrorSuccess;
  }
  if (isProgramPath(program)) {
    start->application = program;
    start->firstArgument = program;
    return kErrorSuccess;
  }
  const std::string name = hostProgramName(program);
  if (name.empty()) return kErrorFileNotFound;
  // CreateProcessA's search looks beside the program that started this process, which
  // need not be this one (a test runner, a shell); beside this program comes first here.
  const std::string own = ownDirectory();
  if (!own.empty() && isProgramFile(own + kDirSeparator + name)) {
    start->application = own + kDirSeparator + name;
    start->firstArgument = *start->application;
    return kErrorSuccess;
  }
  start->application.reset();
  start->firstArgument = program;
  return kErrorSuccess;
}

}  // namespace

long currentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

long runProgram(const std::string& program, const std::vector<std::string>& arguments,
                std::uint32_t timeoutMilliseconds, unsigned long* exitCode, ChildOutput output) {
  Start start;
  if (const long status = startOf(program, &start); status != kErrorSuccess) return status;
  // Windows answers a directory named as the program with "access denied"; Wine with an
  // invalid handle. Asked first, it reads the same on both.
  if (start.application) {
    const DWORD attributes = GetFileAttributesA(start.application->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return kErrorAccessDenied;
    }
  }
  std::vector<std::string> argv;
  argv.reserve(arguments.size() + 1);
  argv.push_back(start.firstArgument);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::string commandLine = windowsCommandLine(argv);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  HANDLE nullDevice = INVALID_HANDLE_VALUE;
  if (output == ChildOutput::kDiscarded) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    nullDevice = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (nullDevice == INVALID_HANDLE_VALUE) return static_cast<long>(GetLastError());
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = nullDevice;
    startup.hStdError = nullDevice;
  }
  PROCESS_INFORMATION process{};
  // CreateProcessA may write into the command line, so it gets a copy of its own.
  const BOOL started = CreateProcessA(start.application ? start.application->c_str() : nullptr, commandLine.data(),
                                      nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  const DWORD startError = GetLastError();
  if (nullDevice != INVALID_HANDLE_VALUE) CloseHandle(nullDevice);
  if (!started) return startError == ERROR_SUCCESS ? kErrorGenFailure : static_cast<long>(startError);
  CloseHandle(process.hThread);
  long status = kErrorSuccess;
  DWORD code = 0;
  switch (WaitForSingleObject(process.hProcess, timeoutMilliseconds)) {
    case WAIT_OBJECT_0:
    case WAIT_TIMEOUT:
      // A child still running reports STILL_ACTIVE; it is left to run.
      if (!GetExitCodeProcess(process.hProcess, &code)) status = static_cast<long>(GetLastError());
      break;
    default:
      status = static_cast<long>(GetLastError());
      break;
  }
  CloseHandle(process.hProcess);
  if (status == kErrorSuccess && exitCode != nullptr) *exitCode = code;
  return status;
}

}  // namespace platform
