#include "platform/paths.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {

std::string launcherTraceDirectory() { return "/var/opt/qv/logs/"; }

std::optional<std::string> currentDirectory() {
  std::vector<char> buffer(1024);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data());
}

}  // namespace platform
