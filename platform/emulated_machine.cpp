#include "platform/emulated_machine.h"

#include <cstdlib>

#include "platform/paths.h"

namespace platform {

bool usesEmulatedMachine() {
#ifdef _WIN32
  const char* value = std::getenv("QV_MACHINE");
  return value != nullptr && *value != '\0';
#else
  return true;
#endif
}

std::string emulatedMachineDirectory() {
  const char* value = std::getenv("QV_MACHINE");
  std::string dir = value != nullptr && *value != '\0' ? value : kDefaultMachineDirectory;
  // Keep "/" itself: stripping it would turn the root into the current directory.
  while (dir.size() > 1 && (dir.back() == '/' || (kWindowsHost && dir.back() == '\\'))) dir.pop_back();
  return dir;
}

std::string emulatedRegistryFile() { return emulatedMachineDirectory() + "/registry.reg"; }

}  // namespace platform
