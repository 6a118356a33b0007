// Finding the host file of a program that a program of the managed machine starts.
//
// Programs name their children as they would on Windows: by a Windows path
// ("C:\cygwin\bin\chmod.exe") or by a bare name ("acctgen.exe", "net") that Windows looks
// up beside the caller and along PATH. On POSIX the emulated machine's programs are host
// executables without the ".exe" suffix, so a bare name loses it before the search; on
// Windows a bare name has it, or gets it, as CreateProcessA would add it.
#ifndef QV_PLATFORM_PROGRAM_PATH_H_
#define QV_PLATFORM_PROGRAM_PATH_H_

#include <optional>
#include <string>

namespace platform {

// Returns whether program names a path (it has a drive letter or a separator, "\" or "/")
// rather than a bare name to be searched for.
bool isProgramPath(const std::string& program);

// Returns the file name the host knows bare name program by: without a trailing ".exe"
// (any letter case) on POSIX, with one on Windows. Empty when nothing is left of the name.
std::string hostProgramName(const std::string& program);

// Returns whether hostPath is a file the host can start as a program: on POSIX a regular
// file the process may execute, on Windows an existing file that is no directory.
bool isProgramFile(const std::string& hostPath);

// Returns the host path that starting program executes. A path maps as hostPathOf maps it,
// whether or not there is a file. A bare name becomes hostProgramName(program) and is
// looked for in ownDirectory (skipped when empty), then in each directory of pathVariable,
// split at kPathListSeparator (none when nothing; an empty entry is the current directory,
// giving "./name" or ".\name"); the first isProgramFile wins. Nothing when a bare name is
// found nowhere.
std::optional<std::string> resolveProgramPath(const std::string& program, const std::string& ownDirectory,
                                              const std::optional<std::string>& pathVariable);

}  // namespace platform

#endif  // QV_PLATFORM_PROGRAM_PATH_H_
