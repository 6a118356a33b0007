// Files the launchers create themselves (pid files, output files).
//
// restrictNewFiles() is the launchers' file-creation mask: files this layer creates
// afterwards (replaceFile, redirectOutputStreams) come out without write permission. On
// Windows this is the C runtime's mask. On POSIX it is deliberately not the process umask: the umask would also
// reach every file the Java virtual machine in the same process creates, and a Java server
// whose own files come out read-only is broken. So on POSIX the restriction is a flag that
// only this layer honours.
#ifndef QV_PLATFORM_NEW_FILES_H_
#define QV_PLATFORM_NEW_FILES_H_

#include <string>

namespace platform {

// From now on, files this layer creates carry no write permission.
void restrictNewFiles();

// Returns whether restrictNewFiles() has been called.
bool newFilesRestricted();

// Writes content to a new file that then takes the place of path in one step (an old file
// at path, even one without write permission, is replaced), honouring restrictNewFiles().
// Readers see the old file or the new one, never a part. Returns false with errno set when
// the file cannot be written; path is then unchanged.
bool replaceFile(const std::string& path, const std::string& content);

}  // namespace platform

#endif  // QV_PLATFORM_NEW_FILES_H_
