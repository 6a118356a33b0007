// Moving a finished new file into the place of an old one on Windows, for the writers of
// this layer that replace files whole (replaceFile, copyFile, replaceFileContent), and
// clearing away the new files of replacements whose processes died part-way.
//
// MoveFileExA with MOVEFILE_REPLACE_EXISTING refuses a read-only old file, where a rename
// on POSIX replaces a file without write permission; the launchers' own pid files come out
// read-only, and the next run must still replace them. So the old file's read-only
// attribute is lifted for the move, and put back when the move fails.
#ifndef QV_PLATFORM_MOVE_INTO_PLACE_WIN32_H_
#define QV_PLATFORM_MOVE_INTO_PLACE_WIN32_H_

#include <windows.h>

#include <string>

namespace platform {

// Moves the file newFile into path's place in one step, replacing a file there even when it
// is read-only. Returns ERROR_SUCCESS or the failure's Win32 error code; on failure path
// is as it was and newFile is still there.
DWORD moveIntoPlace(const std::string& newFile, const std::string& path);

// Removes file, read-only or not; for new files a failed replacement leaves over.
void removeFile(const std::string& file);

// Returns the name of the new file that a replacement of path writes first: beside path,
// named by the process, so that two processes replacing the same file never share it; a
// leftover of a process that died with this identifier is taken over.
std::string newFileBeside(const std::string& path);

// Removes the new files that replacements of path by processes no longer running left
// beside it (new_file_names.h); those of live processes stay.
void removeLeftovers(const std::string& path);

}  // namespace platform

#endif  // QV_PLATFORM_MOVE_INTO_PLACE_WIN32_H_
