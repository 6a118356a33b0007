// Anonymous temporary files: read-write streams that vanish when closed, for data a program
// keeps aside while it works (messages held back, records gathered for later).
//
// The C library's tmpfile() is this on POSIX. On Windows its files are made in the root
// directory of the current drive, which an ordinary user often may not write, and under
// names that concurrent processes can take from each other; there the file is made in the
// user's temporary directory under a name the system makes unique.
#ifndef QV_PLATFORM_TEMPORARY_FILE_H_
#define QV_PLATFORM_TEMPORARY_FILE_H_

#include <cstdio>

namespace platform {

// Opens a new, empty temporary file for reading and writing in binary mode, removed when
// it is closed (or the process ends). Returns null when none can be made.
std::FILE* openTemporaryFile();

}  // namespace platform

#endif  // QV_PLATFORM_TEMPORARY_FILE_H_
