// The emulated machine's version, from the registry keys where Windows keeps it: the NT
// family under SOFTWARE\Microsoft\Windows NT\CurrentVersion ("CurrentVersion" such as
// "5.2", "CurrentBuildNumber" such as "3790"); the older family under
// SOFTWARE\Microsoft\Windows\CurrentVersion ("VersionNumber" such as "4.10.2222"), with
// no NT key beside it.
#include "platform/windows_version_emulated.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace platform::emulated {
namespace {

constexpr const char* kNtVersionKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* kOlderVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// The text of a string value, empty when there is none.
std::string textValue(RegistryRoot root, const char* keyPath, const char* name, bool* keyExists) {
  std::unique_ptr<RegistryKey> key;
  *keyExists = RegistryKey::open(root, keyPath, &key) == kErrorSuccess;
  RegistryValue value;
  if (!*keyExists || key->queryValue(name, &value) != kErrorSuccess) return "";
  if (value.type != kRegSz && value.type != kRegExpandSz) return "";
  return registryText(value);
}

// The leading decimal numbers of dotted text ("4.10.2222" gives 4, 10, 2222); a part that
// is not a number ends the list.
std::vector<std::uint32_t> dottedNumbers(const std::string& text) {
  std::vector<std::uint32_t> numbers;
  size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    std::uint32_t number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      number = number * 10 + static_cast<std::uint32_t>(text[i] - '0');
      ++i;
    }
    numbers.push_back(number);
    if (i == text.size() || text[i] != '.') break;
    ++i;
  }
  return numbers;
}

std::uint32_t pack(std::uint32_t major, std::uint32_t minor, std::uint32_t high) {
  return (major & 0xff) | (minor & 0xff) << 8 | (high & 0xffff) << 16;
}

}  // namespace

std::uint32_t windowsVersion() {
  bool ntKey = false;
  const std::vector<std::uint32_t> nt =
      dottedNumbers(textValue(RegistryRoot::kLocalMachine, kNtVersionKey, "CurrentVersion", &ntKey));
  if (!ntKey) {
    bool olderKey = false;
    const std::vector<std::uint32_t> older =
        dottedNumbers(textValue(RegistryRoot::kLocalMachine, kOlderVersionKey, "VersionNumber", &olderKey));
    if (!older.empty()) return 0x80000000u | pack(older[0], older.size() > 1 ? older[1] : 0, 0);
  }
  // A machine whose registry names no version at all is taken for what every machine
  // managed today is: one of the NT family.
  bool ignored = false;
  const std::vector<std::uint32_t> build =
      dottedNumbers(textValue(RegistryRoot::kLocalMachine, kNtVersionKey, "CurrentBuildNumber", &ignored));
  return pack(nt.size() > 0 ? nt[0] : 0, nt.size() > 1 ? nt[1] : 0, build.empty() ? 0 : build[0]) & 0x7fffffffu;
}

}  // namespace platform::emulated
