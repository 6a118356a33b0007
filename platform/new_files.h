// Files the launchers create themselves (pid files, output files).
//
// restrictNewFiles() is the launchers' file-creation mask: files created through
// openNewFile afterwards come out without write permission. On Windows this is the C
// runtime's mask. On POSIX it is deliberately not the process umask: the umask would also
// reach every file the Java virtual machine in the same process creates, and a Java server
// whose own files come out read-only is broken. So on POSIX the restriction is a flag that
// only openNewFile honours.
#ifndef QV_PLATFORM_NEW_FILES_H_
#define QV_PLATFORM_NEW_FILES_H_

#include <cstdio>
#include <string>

namespace platform {

// From now on, files created by openNewFile carry no write permission.
void restrictNewFiles();

// Returns whether restrictNewFiles() has been called.
bool newFilesRestricted();

// Opens path for writing, creating it or truncating it, as std::fopen with mode "w" does,
// but honouring restrictNewFiles() for a file that it creates. Returns null on failure
// with errno set.
std::FILE* openNewFile(const std::string& path);

}  // namespace platform

#endif  // QV_PLATFORM_NEW_FILES_H_
