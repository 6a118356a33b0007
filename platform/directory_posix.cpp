/*
 * Reads a directory entry by entry and keeps the names that matchesWildcard accepts.
 */
#include "platform/directory.h"

#include <dirent.h>

#include <cstring>

namespace platform {

std::optional<std::vector<std::string>> listDirectory(const std::string& dir, const std::string& pattern) {
  // opendir fails on an empty path, so an empty dir is taken as the current directory.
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
