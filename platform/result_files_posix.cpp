#include "platform/result_files.h"

#include <cerrno>

#include "platform/replace_file_posix.h"

namespace platform {

ResultFileStatus moveResultFile(const std::string& newFile, const std::string& path) {
  ReplaceOptions options;
  options.flushesUnreplaced = false;
  // Its earlier text may be a kept generation's too (a second name of the same file).
  options.writesInPlace = false;
  const int error = moveWhole(newFile, path, options);
  if (error == 0) return ResultFileStatus::kWritten;
  const bool notCreated = error == EACCES || error == EPERM || error == EROFS || error == ENOENT ||
                          error == ENOTDIR || error == EISDIR || error == ELOOP || error == ENAMETOOLONG;
  return notCreated ? ResultFileStatus::kNotCreated : ResultFileStatus::kNotWritten;
}

}  // namespace platform
