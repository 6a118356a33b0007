// Paths of the managed Windows machine, as the host opens them.
//
// The programs that manage a Windows machine compose Windows paths (C:\cygwin\etc\passwd)
// exactly as they would on Windows; this is where such a path becomes one the host can
// open. On Windows that is the path itself. On POSIX the machine is the emulated one
// (emulated_machine.h): a path with a drive letter, C:\x\y or C:/x/y, lies in the machine
// directory's drive_c/x/y (drive_d/ for D:, and so on); a path without one has its
// backslashes turned into "/" and stays relative, or absolute when it starts with one.
#ifndef QV_PLATFORM_WINDOWS_PATHS_H_
#define QV_PLATFORM_WINDOWS_PATHS_H_

#include <string>

namespace platform {

// Returns the host path of windowsPath, a path on the managed machine.
std::string hostPathOf(const std::string& windowsPath);

// Returns the managed machine's Windows directory, as GetWindowsDirectoryA gives it
// ("C:\Windows"). On POSIX it is the emulated machine's SystemRoot (see README.md).
std::string windowsDirectory();

}  // namespace platform

#endif  // QV_PLATFORM_WINDOWS_PATHS_H_
