/*
 * Answers with a fixed trace directory and two host reads, each doubling a 1024-byte buffer until
 * the path fits.
 */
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

std::optional<std::string> ownExecutablePath() {
  std::vector<char> buffer(1024);
  while (true) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::nullopt;
    // readlink cuts silently and adds no terminator: a count of 1024 in 1024 bytes may be a cut
    // path, so it is read again with 2048.
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace platform
