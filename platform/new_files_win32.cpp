// Files the launchers create, on Windows: the restriction is the C runtime's file-creation
// mask, which every file the runtime's _open creates afterwards honours.
#include "platform/new_files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/move_into_place_win32.h"

namespace platform {
namespace {

std::atomic<bool> restricted{false};

// The errno that stands for a Win32 failure of the move, as the C runtime would map it.
int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

}  // namespace

void restrictNewFiles() {
  _umask(_S_IWRITE);
  restricted = true;
}

bool newFilesRestricted() { return restricted; }

bool replaceFile(const std::string& path, const std::string& content) {
  removeLeftovers(path);
  const std::string temporary = newFileBeside(path);
  removeFile(temporary);
  // Through the C runtime, so the mask decides whether the file comes out read-only.
  const int fd = _open(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                       _S_IREAD | _S_IWRITE);
  if (fd < 0) return false;
  size_t written = 0;
  int error = 0;
  while (written < content.size()) {
    const size_t chunk = std::min<size_t>(content.size() - written, 1u << 30);
    const int n = _write(fd, content.data() + written, static_cast<unsigned>(chunk));
    if (n <= 0) {
      error = n < 0 && errno != 0 ? errno : EIO;
      break;
    }
    written += static_cast<size_t>(n);
  }
  if (_commit(fd) != 0 && error == 0) error = errno;
  if (_close(fd) != 0 && error == 0) error = errno;
  if (error == 0) {
    const DWORD moveError = moveIntoPlace(temporary, path);
    if (moveError != ERROR_SUCCESS) error = errnoOf(moveError);
  }
  if (error != 0) {
    removeFile(temporary);
    errno = error;
    return false;
  }
  return true;
}

}  // namespace platform
