#include "platform/windows_paths_emulated.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/emulated_machine.h"
#include "platform/registry.h"
#include "platform/windows_file_names.h"

namespace platform::emulated {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string withSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string asciiLowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Whether path names a place inside the machine directory itself, as a host path. Compared
// without regard to letter case and separator, as the Windows host compares paths; on a
// POSIX host such a path holds no drive letter and maps to itself anyway.
bool insideMachineDirectory(const std::string& path) {
  const std::string directory = asciiLowerCase(withSlashes(emulatedMachineDirectory())) + "/";
  return asciiLowerCase(withSlashes(path)).starts_with(directory);
}

// Whether path starts with a drive letter and its colon.
bool hasDrive(const std::string& path) { return path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':'; }

// Whether one name of a path passes nameCanBeWritten; an empty name is a doubled or
// trailing separator, not a name.
bool nameCanBeWrittenAlone(std::string_view name) {
  return name.empty() || name == "." || name == ".." || isWindowsFileName(name);
}

}  // namespace

std::string hostPathOf(const std::string& windowsPath) {
  const bool drive = hasDrive(windowsPath);
  // A Windows host names the machine directory with a drive letter too. A program that
  // runs from inside it (a test puts the tool beside its machine) finds its own files by
  // such host paths, which are taken as they are.
  if (!drive || insideMachineDirectory(windowsPath)) return withSlashes(windowsPath);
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

bool nameCanBeWritten(const std::string& windowsPath) {
  const std::string_view path = std::string_view(windowsPath).substr(hasDrive(windowsPath) ? 2 : 0);
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find_first_of("\\/", start), path.size());
    if (!nameCanBeWrittenAlone(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace platform::emulated
