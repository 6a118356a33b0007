#include <windows.h>

#include "platform/program_path.h"

namespace platform {

bool isProgramFile(const std::string& hostPath) {
  // Whether the file holds a program only CreateProcessA can tell; like Windows' own search,
  // the first file of the name wins, and a directory is passed over.
  const DWORD attributes = GetFileAttributesA(hostPath.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace platform
