#include <windows.h>

#include "platform/temporary_file.h"

namespace platform {

std::FILE* openTemporaryFile() {
  char directory[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof directory, directory);
  if (length == 0 || length > MAX_PATH) return nullptr;
  // GetTempFileNameA creates the file under a name no other process holds; it is then
  // opened anew with "D", so that it goes when closed, and "T", so that it stays in memory
  // as far as it can.
  char name[MAX_PATH + 1];
  if (GetTempFileNameA(directory, "qvt", 0, name) == 0) return nullptr;
  std::FILE* file = std::fopen(name, "w+bTD");
  if (file == nullptr) DeleteFileA(name);
  return file;
}

}  // namespace platform
