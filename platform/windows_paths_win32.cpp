// On Windows a path of the managed machine is the path itself, unless the programs work on
// the emulated machine (emulated_machine.h).
#include <windows.h>

#include "platform/emulated_machine.h"
#include "platform/windows_paths.h"
#include "platform/windows_paths_emulated.h"

namespace platform {

std::string hostPathOf(const std::string& windowsPath) {
  return usesEmulatedMachine() ? emulated::hostPathOf(windowsPath) : windowsPath;
}

std::string windowsDirectory() {
  if (usesEmulatedMachine()) return emulated::windowsDirectory();
  char buffer[MAX_PATH + 1];
  const UINT length = GetWindowsDirectoryA(buffer, sizeof buffer);
  if (length == 0 || length > MAX_PATH) return "C:\\Windows";
  return std::string(buffer, length);
}

}  // namespace platform
