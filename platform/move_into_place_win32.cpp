#include "platform/move_into_place_win32.h"

#include <vector>

#include "platform/new_file_names.h"

namespace platform {
namespace {

// Whether the process processId is over: the host no longer knows the id, or the process
// has exited and only someone's handle keeps it known. One this process may not open is
// taken as running, as it may still be writing its new file.
bool processGone(DWORD processId) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD exitCode = STILL_ACTIVE;
  const bool exited = GetExitCodeProcess(process, &exitCode) && exitCode != STILL_ACTIVE;
  CloseHandle(process);
  return exited;
}

}  // namespace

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

std::string newFileBeside(const std::string& path) { return newFileName(path, GetCurrentProcessId()); }

void removeLeftovers(const std::string& path) {
  const size_t separator = path.find_last_of("\\/");
  const std::string directory = separator == std::string::npos ? "" : path.substr(0, separator + 1);
  const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  WIN32_FIND_DATAA entry;
  const HANDLE search = FindFirstFileA((path + ".*.new").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> gone;
  do {
    // The pattern also matches 8.3 names: the long name decides.
    const std::optional<unsigned long> id = leftoverProcessId(entry.cFileName, name);
    if (id && *id != GetCurrentProcessId() && processGone(static_cast<DWORD>(*id))) gone.emplace_back(entry.cFileName);
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  for (const std::string& leftover : gone) removeFile(directory + leftover);
}

}  // namespace platform
