// The emulated registry's file on POSIX: an exclusive flock on registry.lock, and the
// replacement through a renamed new file (replace_file_posix.h).
#include "platform/registry_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "platform/registry.h"
#include "platform/replace_file_posix.h"

namespace platform::emulated {
namespace {

// Turns the errno of a failed write into a status.
long writeFailure(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kErrorFileNotFound;  // the machine directory is not there
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrorAccessDenied;
    default:
      return kErrorRegistryIoFailed;
  }
}

}  // namespace

long readRegistryFile(const std::string& path, std::string* bytes, std::string* why) {
  const auto hostError = [&](int error) {
    *why = std::system_category().message(error);
    return kErrorBadDb;
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? kErrorFileNotFound : hostError(errno);
  long status = kErrorSuccess;
  struct stat info;
  if (fstat(fd, &info) != 0) {
    status = hostError(errno);
  } else if (!S_ISREG(info.st_mode)) {
    *why = "not a regular file";
    status = kErrorBadDb;
  } else {
    bytes->resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (true) {
      // The file may grow under us; keep reading until read reports its end.
      if (done == bytes->size()) bytes->resize(bytes->size() + 4096);
      ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        status = hostError(errno);
        break;
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    bytes->resize(done);
  }
  ::close(fd);
  return status;
}

long replaceRegistryFile(const std::string& path, const std::string& content) {
  const int error = replaceContent(path, content);
  return error == 0 ? kErrorSuccess : writeFailure(error);
}

struct RegistryLock::Held {
  int fd = -1;
  ~Held() {
    if (fd >= 0) ::close(fd);  // which releases the lock
  }
};

RegistryLock::RegistryLock() = default;
RegistryLock::~RegistryLock() = default;

long RegistryLock::acquire(const std::string& machineDirectory) {
  held_ = std::make_unique<Held>();
  const std::string path = machineDirectory + "/registry.lock";
  held_->fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (held_->fd < 0) return writeFailure(errno);
  while (::flock(held_->fd, LOCK_EX) != 0) {
    if (errno != EINTR) return writeFailure(errno);
  }
  return kErrorSuccess;
}

}  // namespace platform::emulated
