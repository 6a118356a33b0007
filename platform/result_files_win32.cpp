#include "platform/result_files.h"

#include <windows.h>

#include <cerrno>

#include "platform/new_files.h"

namespace platform {

ResultFileStatus writeResultFile(const std::string& path, const std::string& text) {
  // replaceFile takes the place of a read-only file too (its own pid files are); a result
  // file the user made read-only is left alone, as opening it for writing would be refused.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return ResultFileStatus::kNotCreated;
  }
  // A text file of the host: each line ends in CR LF, as the C runtime's text mode writes.
  std::string hostText;
  hostText.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') hostText += '\r';
    hostText += c;
  }
  // Windows has no flush of a directory: the move is written through, and the new file is
  // flushed before it whether a file is replaced or not.
  if (replaceFile(path, hostText)) return ResultFileStatus::kWritten;
  const bool notCreated = errno == EACCES || errno == ENOENT || errno == EROFS || errno == ENAMETOOLONG;
  return notCreated ? ResultFileStatus::kNotCreated : ResultFileStatus::kNotWritten;
}

}  // namespace platform
