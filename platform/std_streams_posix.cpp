/*
 * Repoints descriptors 0, 1 and 2 with dup2, so their numbers stay taken while what they lead to
 * changes.
 */
#include "platform/std_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/new_files.h"

namespace platform {
namespace {

void pointAtNullDevice(int fd, int flags) {
  const int null = open("/dev/null", flags);
  if (null < 0) return;
  if (null != fd) {
    dup2(null, fd);
    close(null);
  }
}

}  // namespace

bool redirectOutputStreams(const std::string& path, std::string* error) {
  // What the C runtime holds for the old streams is written before they go.
  std::fflush(stdout);
  std::fflush(stderr);
  // The descriptor that creates a 0444 file can still write to it; the mode binds later opens.
  const mode_t mode = newFilesRestricted() ? 0444 : 0666;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  if (fd < 0) {
    // Kept now, since the calls below may overwrite errno before the text is made.
    const int failure = errno;
    pointAtNullDevice(1, O_WRONLY);
    pointAtNullDevice(2, O_WRONLY);
    *error = std::strerror(failure);
    return false;
  }
  dup2(fd, 1);
  dup2(fd, 2);
  if (fd != 1 && fd != 2) close(fd);
  return true;
}

void detachStandardInput() { pointAtNullDevice(0, O_RDONLY); }

}  // namespace platform
