#include "platform/windows_paths_emulated.h"

#include <memory>

#include "platform/emulated_machine.h"
#include "platform/registry.h"

namespace platform::emulated {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string withSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

}  // namespace

std::string hostPathOf(const std::string& windowsPath) {
  const bool drive = windowsPath.size() >= 2 && isAsciiLetter(windowsPath[0]) && windowsPath[1] == ':';
  if (!drive) return withSlashes(windowsPath);
  const char letter = static_cast<char>(windowsPath[0] | 0x20);  // drive letters are one either way
  std::string rest = withSlashes(windowsPath.substr(2));
  // "C:" and the drive-relative "C:x" both start at the drive's top; there is no current
  // directory per drive on the emulated machine.
  if (!rest.empty() && rest[0] != '/') rest.insert(rest.begin(), '/');
  return emulatedMachineDirectory() + "/drive_" + letter + rest;
}

std::string windowsDirectory() {
  // Windows keeps the directory it was installed into here too.
  std::unique_ptr<RegistryKey> key;
  RegistryValue value;
  if (RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", &key) ==
          kErrorSuccess &&
      key->queryValue("SystemRoot", &value) == kErrorSuccess && (value.type == kRegSz || value.type == kRegExpandSz) &&
      !registryText(value).empty()) {
    return registryText(value);
  }
  return "C:\\Windows";
}

}  // namespace platform::emulated
