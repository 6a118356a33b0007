// Files of the emulated machine: Windows paths mapped into its directory, POSIX calls
// underneath, and errno turned into the status Windows would give.
#include "platform/windows_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/replace_file_posix.h"
#include "platform/host_status_posix.h"
#include "platform/windows_paths.h"

namespace platform {
namespace {

// Turns the errno of a failed replacement into a status. A missing directory for the new
// file is a missing path, not a missing file.
long replacementStatus(int error) {
  if (error == 0) return kErrorSuccess;
  return error == ENOENT ? kErrorPathNotFound : statusOfErrno(error);
}

}  // namespace

bool directoryExists(const std::string& path) {
  struct stat info;
  return ::stat(hostPathOf(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

long shortPathOf(const std::string& path, std::string* shortPath) {
  // The emulated machine's file systems keep no 8.3 names: the short form is the path.
  struct stat info;
  if (::stat(hostPathOf(path).c_str(), &info) != 0) return statusOfErrno(errno);
  *shortPath = path;
  return kErrorSuccess;
}

bool fileCanBeRead(const std::string& path) {
  const int fd = ::open(hostPathOf(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Windows opens no directory as a file.
  struct stat info;
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular;
}

long createDirectory(const std::string& path) {
  if (::mkdir(hostPathOf(path).c_str(), 0777) == 0) return kErrorSuccess;
  // A missing parent is a missing path, not a missing file.
  return errno == ENOENT ? kErrorPathNotFound : statusOfErrno(errno);
}

long copyFile(const std::string& from, const std::string& to) {
  const int in = ::open(hostPathOf(from).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return statusOfErrno(errno);
  struct stat info;
  long status = kErrorSuccess;
  if (::fstat(in, &info) != 0) {
    status = statusOfErrno(errno);
  } else if (!S_ISREG(info.st_mode)) {
    status = kErrorAccessDenied;
  } else {
    status = replacementStatus(writeReplacing(hostPathOf(to), info.st_mode & 07777, [in](int out) {
      char buffer[65536];
      while (true) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (int error = writeAll(out, buffer, static_cast<size_t>(n)); error != 0) return error;
      }
    }));
  }
  ::close(in);
  return status;
}

long readWholeFile(const std::string& path, std::string* content) {
  const int fd = ::open(hostPathOf(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return statusOfErrno(errno);
  struct stat info;
  long status = kErrorSuccess;
  if (::fstat(fd, &info) != 0) {
    status = statusOfErrno(errno);
  } else if (!S_ISREG(info.st_mode)) {
    status = kErrorAccessDenied;
  } else {
    std::string bytes;
    char buffer[65536];
    while (true) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        status = statusOfErrno(errno);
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
  return replacementStatus(replaceContent(hostPathOf(path), content));
}

}  // namespace platform
