#include <windows.h>

#include <stdlib.h>

#include <vector>

#include "platform/environment.h"

namespace platform {

bool putEnvironment(const std::string& assignment) {
  const size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  // The C runtime's copy and the process's own block both change, so getenv and the
  // children started later see the same.
  return _putenv_s(assignment.substr(0, eq).c_str(), assignment.c_str() + eq + 1) == 0;
}

std::vector<std::string> environmentStrings() {
  std::vector<std::string> result;
  char* block = GetEnvironmentStringsA();
  if (block == nullptr) return result;
  for (const char* entry = block; *entry != '\0'; entry += result.back().size() + 1) result.emplace_back(entry);
  FreeEnvironmentStringsA(block);
  return result;
}

std::string processAccountName() {
  std::vector<char> buffer(257);  // UNLEN + 1
  while (true) {
    DWORD size = static_cast<DWORD>(buffer.size());
    if (GetUserNameA(buffer.data(), &size)) return std::string(buffer.data());
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size <= buffer.size()) return "";
    buffer.resize(size);
  }
}

}  // namespace platform
