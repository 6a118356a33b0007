// Files of the emulated machine: Windows paths mapped into its directory, POSIX calls
// underneath, and errno turned into the status Windows would give.
#include "platform/windows_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "platform/windows_paths.h"

namespace platform {
namespace {

long statusOf(int error) {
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
    default:
      return kErrorGenFailure;
  }
}

// Writes all of data to fd. Returns 0 or the errno of the failure.
int writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

// Makes a new file beside hostPath with the given permissions, lets fill write its content
// to the descriptor (returning 0 or an errno), and moves the file into hostPath's place.
// Returns kErrorSuccess or a status; on failure hostPath is untouched and nothing is left over.
long writeReplacing(const std::string& hostPath, mode_t mode, const std::function<int(int fd)>& fill) {
  // Named by the process, so two processes replacing the same file never share it; a
  // leftover of a process that died with this identifier is taken over.
  const std::string temporary = hostPath + "." + std::to_string(getpid()) + ".new";
  ::unlink(temporary.c_str());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == ENOENT ? kErrorPathNotFound : statusOf(errno);
  int error = fill(fd);
  // The permissions are set outright, not through the process's file-creation mask: a copy
  // or a rewrite keeps what the file had.
  if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
  // On the disk before it takes the old file's place, so that a crash leaves one or the other.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), hostPath.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return statusOf(error);
  }
  return kErrorSuccess;
}

}  // namespace

bool directoryExists(const std::string& path) {
  struct stat info;
  return ::stat(hostPathOf(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

long createDirectory(const std::string& path) {
  if (::mkdir(hostPathOf(path).c_str(), 0777) == 0) return kErrorSuccess;
  // A missing parent is a missing path, not a missing file.
  return errno == ENOENT ? kErrorPathNotFound : statusOf(errno);
}

long copyFile(const std::string& from, const std::string& to) {
  const int in = ::open(hostPathOf(from).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return statusOf(errno);
  struct stat info;
  long status = kErrorSuccess;
  if (::fstat(in, &info) != 0) {
    status = statusOf(errno);
  } else if (!S_ISREG(info.st_mode)) {
    status = kErrorAccessDenied;
  } else {
    status = writeReplacing(hostPathOf(to), info.st_mode & 07777, [in](int out) {
      char buffer[65536];
      while (true) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (int error = writeAll(out, buffer, static_cast<size_t>(n)); error != 0) return error;
      }
    });
  }
  ::close(in);
  return status;
}

long readWholeFile(const std::string& path, std::string* content) {
  const int fd = ::open(hostPathOf(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return statusOf(errno);
  struct stat info;
  long status = kErrorSuccess;
  if (::fstat(fd, &info) != 0) {
    status = statusOf(errno);
  } else if (!S_ISREG(info.st_mode)) {
    status = kErrorAccessDenied;
  } else {
    std::string bytes;
    char buffer[65536];
    while (true) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        status = statusOf(errno);
        break;
      }
      if (n == 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
    }
    if (status == kErrorSuccess) *content = std::move(bytes);
  }
  ::close(fd);
  return status;
}

long replaceFileContent(const std::string& path, const std::string& content) {
  const std::string hostPath = hostPathOf(path);
  mode_t mode = 0;
  struct stat info;
  if (::stat(hostPath.c_str(), &info) == 0) {
    mode = info.st_mode & 07777;
  } else {
    // A new file gets what the process's file-creation mask allows.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  return writeReplacing(hostPath, mode,
                        [&content](int fd) { return writeAll(fd, content.data(), content.size()); });
}

}  // namespace platform
