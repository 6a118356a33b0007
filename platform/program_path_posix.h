// Finding the host file of a program that a program of the emulated machine starts.
//
// Programs name their children as they would on Windows: by a Windows path
// ("C:\cygwin\bin\chmod.exe") or by a bare name ("acctgen.exe", "net") that Windows looks
// up beside the caller and along PATH. The emulated machine's programs are host
// executables without the ".exe" suffix, so a bare name loses it before the search.
#ifndef QV_PLATFORM_PROGRAM_PATH_POSIX_H_
#define QV_PLATFORM_PROGRAM_PATH_POSIX_H_

#include <optional>
#include <string>

namespace platform {

// Returns the host path that starting program executes. A name with a drive letter or a
// separator ("\" or "/") is a path and maps as hostPathOf maps it, whether or not there is
// a file. A bare name has a trailing ".exe" (any letter case) dropped and is looked for in
// ownDirectory (skipped when empty), then in each directory of pathVariable (none when
// nothing; an empty entry is the current directory, giving "./name"); the first regular
// file the process may execute wins. Nothing when a bare name is found nowhere.
std::optional<std::string> resolveProgramPath(const std::string& program, const std::string& ownDirectory,
                                              const std::optional<std::string>& pathVariable);

}  // namespace platform

#endif  // QV_PLATFORM_PROGRAM_PATH_POSIX_H_
