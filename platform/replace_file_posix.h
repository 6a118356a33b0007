// Replacing a file's content in one step, for the POSIX files that the emulated machine
// keeps (its drives' files and its registry).
//
// The new content goes to a new file beside the target, reaches the disk, and only then
// takes the target's place by rename: a reader sees the old file or the new one, never half
// of either, and a crash leaves one of them. Failures come back as errno values, so that
// each caller can turn them into the statuses of its own interface.
#ifndef QV_PLATFORM_REPLACE_FILE_POSIX_H_
#define QV_PLATFORM_REPLACE_FILE_POSIX_H_

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// Writes all of data to fd. Returns 0 or the errno of the failure.
int writeAll(int fd, const char* data, std::size_t size);

// Makes a new file beside path with the permissions mode, lets fill write its content to
// the descriptor (returning 0 or an errno), and moves the file into path's place. Returns 0
// or the errno of the failure; on failure path is untouched and nothing is left over.
int writeReplacing(const std::string& path, mode_t mode, const std::function<int(int fd)>& fill);

// Returns the permissions that a replacement of path keeps: those of the file there, or
// for a new file what the process's file-creation mask allows.
mode_t replacementMode(const std::string& path);

// Replaces the content of path with content through writeReplacing, with the permissions
// of replacementMode. Returns 0 or the errno of the failure.
int replaceContent(const std::string& path, const std::string& content);

}  // namespace platform

#endif  // QV_PLATFORM_REPLACE_FILE_POSIX_H_
