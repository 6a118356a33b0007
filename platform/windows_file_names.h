// Names of files as Windows takes them: which spellings name a file of their own.
//
// Pure functions of a name, the same on every host; the emulated machine refuses what
// Windows refuses with them, and a program checks a name from outside input with them before
// it makes a path of it.
#ifndef QV_PLATFORM_WINDOWS_FILE_NAMES_H_
#define QV_PLATFORM_WINDOWS_FILE_NAMES_H_

#include <string_view>

namespace platform {

// Returns whether name, one name without a directory, is spelled as Windows keeps it: not
// empty, no separator, none of the characters Windows refuses (<>:"|?* and control
// characters), and no blank or dot at its end (Windows drops those, so the file would get
// another name; "." and ".." are no file names either).
bool isWindowsFileName(std::string_view name);

// Returns whether name is a device's on Windows (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to
// LPT9, in any letter case, whatever extension follows): opening it opens the device.
bool isWindowsDeviceName(std::string_view name);

}  // namespace platform

#endif  // QV_PLATFORM_WINDOWS_FILE_NAMES_H_
