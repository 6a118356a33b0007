#include "platform/replace_file_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int writeReplacing(const std::string& path, mode_t mode, const std::function<int(int fd)>& fill) {
  // Named by the process, so two processes replacing the same file never share it; a
  // leftover of a process that died with this identifier is taken over.
  const std::string temporary = path + "." + std::to_string(getpid()) + ".new";
  ::unlink(temporary.c_str());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int error = fill(fd);
  // The permissions are set outright, not through the process's file-creation mask: a copy
  // or a rewrite keeps what the file had.
  if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
  // On the disk before it takes the old file's place, so that a crash leaves one or the other.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

mode_t replacementMode(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

int replaceContent(const std::string& path, const std::string& content) {
  return writeReplacing(path, replacementMode(path),
                        [&content](int fd) { return writeAll(fd, content.data(), content.size()); });
}

}  // namespace platform
