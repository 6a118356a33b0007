// Paths of the emulated machine (emulated_machine.h), as windows_paths.h describes them:
// C:\x\y lies in the machine directory's drive_c/x/y, and the Windows directory is the
// machine's SystemRoot.
#ifndef QV_PLATFORM_WINDOWS_PATHS_EMULATED_H_
#define QV_PLATFORM_WINDOWS_PATHS_EMULATED_H_

#include <string>

namespace platform::emulated {

// Returns the host path of windowsPath on the emulated machine. A path that already names
// a place inside the machine directory (a host path with a drive letter, on Windows) is
// taken as it is.
std::string hostPathOf(const std::string& windowsPath);

// Returns the emulated machine's SystemRoot, or "C:\Windows" when it names none.
std::string windowsDirectory();

// Returns whether Windows would let a write create or replace a file or directory named
// windowsPath: no name in it after the drive holds < > : " | ? * or a control character,
// or ends in a blank or a dot ("." and ".." aside). Windows refuses most such names, and
// quietly drops a trailing blank or dot, which would make the write reach another file.
bool nameCanBeWritten(const std::string& windowsPath);

}  // namespace platform::emulated

#endif  // QV_PLATFORM_WINDOWS_PATHS_EMULATED_H_
