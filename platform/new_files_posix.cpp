#include "platform/new_files.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {
bool restricted = false;
}  // namespace

void restrictNewFiles() { restricted = true; }

bool newFilesRestricted() { return restricted; }

std::FILE* openNewFile(const std::string& path) {
  const mode_t mode = restricted ? 0444 : 0666;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "w");
  if (file == nullptr) close(fd);
  return file;
}

}  // namespace platform
