#include "platform/new_files.h"

#include <cerrno>

#include "platform/replace_file_posix.h"

namespace platform {
namespace {
bool restricted = false;
}  // namespace

void restrictNewFiles() { restricted = true; }

bool newFilesRestricted() { return restricted; }

bool replaceFile(const std::string& path, const std::string& content) {
  // The launcher's own file: replaced even when read-only (it made it so itself), with the
  // permissions of a file made now rather than the old file's.
  ReplaceOptions options;
  options.keepsOldMode = false;
  options.newFileMode = restricted ? 0444 : 0666;
  options.asOpenForWriting = false;
  const int error = replaceWhole(path, content, options);
  if (error != 0) errno = error;
  return error == 0;
}

}  // namespace platform
