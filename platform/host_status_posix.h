// The Win32 status the emulated machine answers for a host errno, shared by the file and
// process operations so that one failure reads the same whichever of them met it.
#ifndef QV_PLATFORM_HOST_STATUS_POSIX_H_
#define QV_PLATFORM_HOST_STATUS_POSIX_H_

namespace platform {

// Returns the status for errno value error: missing file 2, missing directory on the way
// 3, permission or a directory where a file is wanted 5, existing 183, no space 112,
// read-only medium 19, name too long 206, anything else 31.
long statusOfErrno(int error);

}  // namespace platform

#endif  // QV_PLATFORM_HOST_STATUS_POSIX_H_
