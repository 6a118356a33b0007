/*
 * Answers from file attributes and single Win32 calls, reducing each result to a bool or an
 * optional.
 */
#include <windows.h>

#include "platform/file_system.h"

namespace platform {

bool nameTaken(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool isDirectory(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so a missing path must
  // be ruled out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::uint64_t> fileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301. Widening before the
  // shift keeps the high half.
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool addFileName(const std::string& existing, const std::string& newName) {
  // CreateHardLinkA takes the new name first, the reverse of this function's parameters.
  return CreateHardLinkA(newName.c_str(), existing.c_str(), nullptr) != 0;
}

// DeleteFileA never removes a directory.
bool removeFileName(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool changeDirectory(const std::string& dir) { return SetCurrentDirectoryA(dir.c_str()) != 0; }

}  // namespace platform
