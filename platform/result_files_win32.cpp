#include "platform/result_files.h"

#include <windows.h>

#include <cstdio>

#include "platform/move_into_place_win32.h"
#include "platform/new_files.h"

namespace platform {
namespace {

// Whether a failure to move a file to path means that nothing can be put there (as the C
// runtime's open would refuse it), rather than that the file did not get there.
bool refusesNewFile(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILENAME_EXCED_RANGE:
      return true;
    default:
      return false;
  }
}

// Reads the whole of the file at path into *content; false when it cannot be read.
bool readWhole(const std::string& path, std::string* content) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char block[1 << 14];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) content->append(block, n);
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

}  // namespace

ResultFileStatus moveResultFile(const std::string& newFile, const std::string& path) {
  // moveIntoPlace takes the place of a read-only file too (the launchers' pid files are); a
  // result file the user made read-only is left alone, as opening it for writing would be
  // refused.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return ResultFileStatus::kNotCreated;
  }
  // Windows has no flush of a directory: the move is written through, and the new file is
  // flushed before it whether a file is replaced or not.
  const HANDLE file = CreateFileA(newFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ResultFileStatus::kNotWritten;
  const bool flushed = FlushFileBuffers(file) != 0;
  CloseHandle(file);
  if (!flushed) return ResultFileStatus::kNotWritten;
  const DWORD error = moveIntoPlace(newFile, path);
  if (error == ERROR_SUCCESS) return ResultFileStatus::kWritten;
  if (error == ERROR_NOT_SAME_DEVICE) {
    // Another volume (path is a link to a file there): the file there gets the text.
    std::string content;
    if (!readWhole(newFile, &content) || !replaceFile(path, content)) return ResultFileStatus::kNotWritten;
    removeFile(newFile);
    return ResultFileStatus::kWritten;
  }
  return refusesNewFile(error) ? ResultFileStatus::kNotCreated : ResultFileStatus::kNotWritten;
}

}  // namespace platform
