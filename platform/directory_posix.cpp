#include "platform/directory.h"

#include <dirent.h>

#include <cstring>

namespace platform {

bool matchesWildcard(const std::string& name, const std::string& pattern) {
  // Iterative match with backtracking to the last "*": linear in practice, never recursive.
  size_t n = 0, p = 0;
  size_t starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::optional<std::vector<std::string>> listDirectory(const std::string& dir, const std::string& pattern) {
  DIR* handle = opendir(dir.empty() ? "." : dir.c_str());
  if (handle == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(handle)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (matchesWildcard(entry->d_name, pattern)) names.emplace_back(entry->d_name);
  }
  closedir(handle);
  return names;
}

}  // namespace platform
