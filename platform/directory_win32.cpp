#include <windows.h>

#include "platform/directory.h"

namespace platform {

std::optional<std::vector<std::string>> listDirectory(const std::string& dir, const std::string& pattern) {
  // Every entry is listed and matched here rather than by FindFirstFileA's own pattern,
  // which also matches the 8.3 short names ("*.jar" would find "a.jarx" by its "A~1.JAR").
  std::string search = dir.empty() ? "." : dir;
  if (search.back() != '\\' && search.back() != '/') search += '\\';
  search += '*';
  WIN32_FIND_DATAA entry;
  const HANDLE handle = FindFirstFileA(search.c_str(), &entry);
  if (handle == INVALID_HANDLE_VALUE) {
    // A directory with no entry at all (a drive's root can be one) is listed, empty.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return std::vector<std::string>();
    return std::nullopt;
  }
  std::vector<std::string> names;
  do {
    const std::string name = entry.cFileName;
    if (name == "." || name == "..") continue;
    if (matchesWildcard(name, pattern)) names.push_back(name);
  } while (FindNextFileA(handle, &entry));
  FindClose(handle);
  return names;
}

}  // namespace platform
