#include "platform/move_into_place_win32.h"

namespace platform {

DWORD moveIntoPlace(const std::string& newFile, const std::string& path) {
  constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (MoveFileExA(newFile.c_str(), path.c_str(), kFlags)) return ERROR_SUCCESS;
  DWORD error = GetLastError();
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const bool readOnlyFile = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                            (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (error != ERROR_ACCESS_DENIED || !readOnlyFile) return error;
  if (!SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) return error;
  if (MoveFileExA(newFile.c_str(), path.c_str(), kFlags)) return ERROR_SUCCESS;
  error = GetLastError();
  SetFileAttributesA(path.c_str(), attributes);
  return error;
}

void removeFile(const std::string& file) {
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(file.c_str());
}

std::string newFileBeside(const std::string& path) {
  return path + "." + std::to_string(GetCurrentProcessId()) + ".new";
}

}  // namespace platform
