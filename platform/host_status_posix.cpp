/*
 * Folds host errno values into a smaller set of Win32 codes through one switch, so the original
 * errno cannot be recovered from the result.
 */
#include "platform/host_status_posix.h"

#include <cerrno>

#include "platform/windows_files.h"

namespace platform {

long statusOfErrno(int error) {
  switch (error) {
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
    case ELOOP:
      return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:  // Windows answers a directory opened as a file with "access denied"
      return kErrorAccessDenied;
    case EEXIST:
      return kErrorAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrorDiskFull;
    case EROFS:
      return kErrorWriteProtect;
    case ENAMETOOLONG:
      return kErrorFilenameTooLong;
    // Zero lands here too and gives 31, so call this only after a failure.
    default:
      return kErrorGenFailure;
  }
}

}  // namespace platform
