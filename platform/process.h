// Processes: the running one as the host sees it, and child programs started and waited
// for.
//
// A child gets an argument vector, never a command line for a shell or command
// interpreter, so no argument can become a second one or a command of its own (on Windows
// each argument is quoted by the standard rules). It inherits the parent's handles, so
// its output goes where the parent's goes unless the caller discards it.
//
// On POSIX the programs that manage a Windows machine start programs of the emulated
// machine (see README.md): a Windows path to an executable maps like any path of the
// machine; a bare name ("acctgen.exe", "net") is looked for in the calling program's own
// directory, then in the directories of PATH, with its ".exe" suffix dropped. On Windows
// the emulated machine (QV_MACHINE set) follows the same rules, keeping or adding ".exe";
// on the real machine a bare name is looked for in the calling program's directory first,
// then by CreateProcessA's own search.
#ifndef QV_PLATFORM_PROCESS_H_
#define QV_PLATFORM_PROCESS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The exit code a child that is still running reports (STILL_ACTIVE).
inline constexpr unsigned long kStillActive = 259;

// The status of a start whose file the host cannot run as a program (ERROR_BAD_EXE_FORMAT).
inline constexpr long kErrorBadExeFormat = 193;

// A time-out that never ends (INFINITE): the wait lasts as long as the child.
inline constexpr std::uint32_t kInfinite = 0xFFFFFFFF;

// On POSIX, the exit code of a child that a signal ended is this plus the signal's number,
// as the shells report it (137 for SIGKILL).
inline constexpr unsigned long kSignalledExitBase = 128;

// Where a child's standard output and standard error go.
enum class ChildOutput {
  kInherited,  // where the parent's go
  kDiscarded,  // to the null device: a child whose words are not the caller's to pass on
};

// Returns the identifier of the calling process.
long currentProcessId();

// Starts program with arguments (not counting the program itself), waits for it at most
// timeoutMilliseconds, and stores its exit code in *exitCode: kStillActive when it is
// still running then (it is left to run). Returns kErrorSuccess (0), or the status of the
// failure when the program cannot be started (kErrorFileNotFound when there is none).
// With ChildOutput::kDiscarded its standard output and standard error go to the null
// device; its standard input is the parent's either way.
long runProgram(const std::string& program, const std::vector<std::string>& arguments,
                std::uint32_t timeoutMilliseconds, unsigned long* exitCode,
                ChildOutput output = ChildOutput::kInherited);

}  // namespace platform

#endif  // QV_PLATFORM_PROCESS_H_
