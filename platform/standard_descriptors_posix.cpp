#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

void openClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Not close-on-exec: the children a program starts get the same three descriptors.
    const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null < 0) continue;
    // The lowest free number is fd itself, as the lower ones are open by now; dup2 covers
    // the case where they are not.
    if (null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

}  // namespace platform
