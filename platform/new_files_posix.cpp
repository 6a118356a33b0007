#include "platform/new_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {
bool restricted = false;
}  // namespace

void restrictNewFiles() { restricted = true; }

bool newFilesRestricted() { return restricted; }

bool replaceFile(const std::string& path, const std::string& content) {
  // Named by the process, so two processes replacing the same file never share it; a
  // leftover of a process that died with this identifier is taken over.
  const std::string temporary = path + "." + std::to_string(getpid()) + ".new";
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, restricted ? 0444 : 0666);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  int error = written == content.size() ? 0 : (errno != 0 ? errno : EIO);
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    errno = error;
    return false;
  }
  return true;
}

}  // namespace platform
