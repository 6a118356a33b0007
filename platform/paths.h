// Host conventions for the paths the programs compose.
//
// Product code builds paths with these constants and never spells a separator itself, so
// the same code composes C:\opt\qv\lib\qv.jar on Windows and /opt/qv/lib/qv.jar on POSIX.
#ifndef QV_PLATFORM_PATHS_H_
#define QV_PLATFORM_PATHS_H_

#include <optional>
#include <string>

namespace platform {

#ifdef _WIN32
inline constexpr bool kWindowsHost = true;
inline constexpr char kDirSeparator = '\\';
inline constexpr char kPathListSeparator = ';';
inline constexpr const char* kExecutableSuffix = ".exe";
#else
inline constexpr bool kWindowsHost = false;
inline constexpr char kDirSeparator = '/';
inline constexpr char kPathListSeparator = ':';
inline constexpr const char* kExecutableSuffix = "";
#endif

// The directory the launchers write their trace files into, ending in a separator.
std::string launcherTraceDirectory();

// The process's current working directory, or nothing when it cannot be read.
std::optional<std::string> currentDirectory();

// The full path of the running program's executable file (GetModuleFileNameA), or nothing
// when it cannot be read.
std::optional<std::string> ownExecutablePath();

}  // namespace platform

#endif  // QV_PLATFORM_PATHS_H_
