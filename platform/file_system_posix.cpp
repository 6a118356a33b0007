/*
 * Answers each question with one system call and reduces its result to a bool or an optional.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"

namespace platform {

bool nameTaken(const std::string& path) {
  struct stat status;
  // lstat looks at the link itself, so a dangling link still counts as a taken name; stat would
  // report it missing.
  return ::lstat(path.c_str(), &status) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat status;
  // stat follows links, so a link to a directory counts as one.
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<std::uint64_t> fileSize(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

bool addFileName(const std::string& existing, const std::string& newName) {
  // link fails when newName exists and never replaces it, so true means this call made the name.
  return ::link(existing.c_str(), newName.c_str()) == 0;
}

// unlink never removes a directory.
bool removeFileName(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool changeDirectory(const std::string& dir) { return ::chdir(dir.c_str()) == 0; }

}  // namespace platform
