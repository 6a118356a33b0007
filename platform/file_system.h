// Questions and changes about files by name, for a program whose whole run is short.
//
// A general file system library brings its own start-up (the C++ library's locales and
// streams, set up before main), which costs a run of a few milliseconds a good part of its
// time; these few calls go straight to the host. Paths are host paths, in the host's
// narrow character set as fopen takes them.
#ifndef QV_PLATFORM_FILE_SYSTEM_H_
#define QV_PLATFORM_FILE_SYSTEM_H_

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Whether anything carries the name: a file, a directory, even a link that leads nowhere.
bool nameTaken(const std::string& path);

// Whether path is a directory, or a link to one.
bool isDirectory(const std::string& path);

// The size in bytes of the file at path, or nothing when it cannot be asked.
std::optional<std::uint64_t> fileSize(const std::string& path);

// Gives the file at existing the further name newName (a hard link). False when the name
// is taken or the file system has no such names.
bool addFileName(const std::string& existing, const std::string& newName);

// Removes the name of a file (never a directory). False when nothing was removed.
bool removeFileName(const std::string& path);

// Makes dir the process's current directory. False when it cannot be.
bool changeDirectory(const std::string& dir);

}  // namespace platform

#endif  // QV_PLATFORM_FILE_SYSTEM_H_
