// Replacing a file's content in one step, for the POSIX files that the emulated machine
// keeps (its drives' files and its registry) and for the launchers' own files.
//
// The new content goes to a new file beside the target (<name>.<pid>.new), reaches the
// disk, takes the target's place by rename, and the directory is flushed so that the
// rename itself survives a power cut: a reader sees the old file or the new one, never half
// of either, and a crash leaves one of them. The new file keeps what the old one had: its
// permissions, and its owner and group where the process may set them. A symbolic link is
// written through: its final target is replaced and the link stays. Leftover new files of
// processes that no longer run go before each replacement.
//
// Files that belong to someone else are written only where an open for writing in place
// would have been allowed (ReplaceOptions::asOpenForWriting). Failures come back as errno
// values, so that each caller can turn them into the statuses of its own interface.
#ifndef QV_PLATFORM_REPLACE_FILE_POSIX_H_
#define QV_PLATFORM_REPLACE_FILE_POSIX_H_

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// How a replacement treats the file it replaces.
struct ReplaceOptions {
  // Permissions set outright on the new file. Without them a file replaced keeps its own
  // when keepsOldMode, and otherwise the new file gets newFileMode through the process's
  // file-creation mask.
  std::optional<mode_t> mode;
  bool keepsOldMode = true;
  mode_t newFileMode = 0666;
  // Behave as an open for writing in place would: a file the effective user may not write
  // is refused (EACCES, EPERM, or EROFS), and a writable file whose directory takes no new
  // file is written in place. Off for the files a process owns and replaces even when it
  // made them read-only itself.
  bool asOpenForWriting = true;
  // With asOpenForWriting, write a file in place when its directory takes no new file. Off
  // for a file that shares its data with another name (a generation kept by a link).
  bool writesInPlace = true;
  // Flush the new file before the rename and the directory after it also when no file is
  // replaced. Off for a result that nothing older is lost for when a power cut takes it.
  bool flushesUnreplaced = true;
};

// Writes all of data to fd. Returns 0 or the errno of the failure.
int writeAll(int fd, const char* data, std::size_t size);

// Appends what is left of the file at fd to *bytes. Returns 0 or the errno of the failure.
int readAll(int fd, std::string* bytes);

// Returns the file a write to path reaches: path itself, or the final target of the chain
// of symbolic links at path (each relative link taken from its own directory; a dangling
// one gives the file it names). Returns 0, or ELOOP for a chain that never ends.
int resolveLinks(const std::string& path, std::string* file);

// Removes the new files that replacements of file by processes no longer running left
// beside it (file.<pid>.new); those of live processes stay.
void removeLeftovers(const std::string& file);

// Puts content in the place of the file at path (or creates it) as the paragraph above
// says. What path names when that is no regular file (a device, a pipe: through a link
// only, as a rule) is written to as an open for writing would, never replaced. Returns 0 or the errno of the failure; on failure path is as it was and no new file
// is left over, except when the flush of the directory after the rename fails: the new
// content is then in place, but may not survive a crash. A file written in place because
// its directory takes no new file may be left part-written by a failure of the write.
int replaceWhole(const std::string& path, const std::string& content, const ReplaceOptions& options);

// Puts the finished file at newFile (the caller's own, written whole) in the place of the
// file at path, as replaceWhole puts new content there: given what the old file had,
// flushed where replaceWhole flushes, and renamed into place; a target that is no regular
// file, or lies on another file system, gets newFile's content instead, and newFile goes.
// Returns 0 or the errno of the failure; on failure path is as it was and newFile is still
// there. Never writes in place.
int moveWhole(const std::string& newFile, const std::string& path, const ReplaceOptions& options);

// replaceWhole with the options a file of someone else gets (the defaults).
int replaceContent(const std::string& path, const std::string& content);

}  // namespace platform

#endif  // QV_PLATFORM_REPLACE_FILE_POSIX_H_
