#include <windows.h>

#include <vector>

#include "platform/paths.h"

namespace platform {

std::string launcherTraceDirectory() { return "C:\\var\\opt\\qv\\logs\\"; }

std::optional<std::string> currentDirectory() {
  std::vector<char> buffer(MAX_PATH + 1);
  while (true) {
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) return std::nullopt;
    // A buffer too small gets the size needed, the terminator included.
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(length);
  }
}

std::optional<std::string> ownExecutablePath() {
  // A path past MAX_PATH comes back cut to the buffer; the only sign is a length that fills
  // the buffer, so try again with more room until it does not.
  std::vector<char> buffer(MAX_PATH + 1);
  while (true) {
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    if (length < buffer.size()) return std::string(buffer.data(), length);
    if (buffer.size() >= 65536) return std::nullopt;  // beyond any path Windows can hold
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace platform
