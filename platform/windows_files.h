// Files and directories of the managed Windows machine, named by Windows paths
// (windows_paths.h says where they lie on a POSIX host).
//
// The operations answer with Win32-like status codes, as CreateDirectoryA, CopyFileA and
// their kin would, so callers can pass a failure on in the words Windows uses for it.
// Writes are whole or not at all: a copy or a replacement goes to a new file that takes the
// target's place in one step, so a reader or a crash never meets a half-written file.
//
// The files written belong to someone else (administrators, other programs), so a write
// keeps what the old file had and honours its protection: a file the running user could not
// open for writing in place is refused with kErrorAccessDenied and left alone; the new file
// keeps the old one's permissions (Windows: attributes and security descriptor) and, where
// the user may set them, its owner and group; a symbolic link is written through to its
// target. On the emulated machine a name Windows would refuse is refused with
// kErrorInvalidName. README.md says the rest.
#ifndef QV_PLATFORM_WINDOWS_FILES_H_
#define QV_PLATFORM_WINDOWS_FILES_H_

#include <string>

#include "platform/accounts.h"  // kErrorInvalidName
#include "platform/registry.h"  // kErrorSuccess, kErrorFileNotFound, kErrorAccessDenied

namespace platform {

// Further status codes, with the values of their Win32 namesakes.
inline constexpr long kErrorPathNotFound = 3;    // a directory on the way is missing
inline constexpr long kErrorWriteProtect = 19;   // the medium cannot be written
inline constexpr long kErrorGenFailure = 31;     // any other failure of the host
inline constexpr long kErrorDiskFull = 112;
inline constexpr long kErrorAlreadyExists = 183;
inline constexpr long kErrorFilenameTooLong = 206;

// Returns whether path names an existing directory.
bool directoryExists(const std::string& path);

// Stores the short (8.3) form of path, a file or directory, in *shortPath
// (GetShortPathNameA). Returns kErrorSuccess, or kErrorFileNotFound or kErrorPathNotFound
// when there is nothing at path. On the emulated machine the short form is the path itself.
long shortPathOf(const std::string& path, std::string* shortPath);

// Returns whether path names a file that can be opened for reading.
bool fileCanBeRead(const std::string& path);

// Creates the one directory path; its parent must exist. Returns kErrorSuccess,
// kErrorAlreadyExists when something of that name is there, kErrorPathNotFound when the
// parent is missing, kErrorInvalidName for a name Windows refuses, or another status.
long createDirectory(const std::string& path);

// Copies the file from to the file to, replacing an older to, as CopyFileA does without
// bFailIfExists; the copy has from's permissions. Returns kErrorSuccess, kErrorFileNotFound
// when there is no file from, kErrorAccessDenied for a to that may not be written (read-only
// or hidden on Windows, as CopyFileA refuses it), kErrorInvalidName for a name Windows
// refuses, or another status; a failed copy leaves to as it was.
long copyFile(const std::string& from, const std::string& to);

// Reads the whole file at path into *content. Returns kErrorSuccess, kErrorFileNotFound,
// or another status.
long readWholeFile(const std::string& path, std::string* content);

// Puts content in the place of the file at path in one step, keeping what the old file
// had, or creates the file. Returns kErrorSuccess, kErrorAccessDenied for a file the user
// may not write, kErrorInvalidName for a name Windows refuses, or another status; on
// failure path is as it was (README.md names the two exceptions on POSIX).
long replaceFileContent(const std::string& path, const std::string& content);

}  // namespace platform

#endif  // QV_PLATFORM_WINDOWS_FILES_H_
