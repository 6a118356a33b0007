/*
 * Reads and writes dword settings in the registry below the emulation key. Both directions build
 * the key's path the same way, but reading turns every failure into the caller's fallback, while
 * writing hands the registry's status back.
 */
#include "platform/emulation_knobs.h"

#include <memory>

#include "platform/registry.h"

namespace platform {
namespace {

// An empty subKey gives the emulation key itself, with no trailing backslash; "A" gives
// SOFTWARE\QvEmulation\A.
std::string emulationPath(const std::string& subKey) {
  return subKey.empty() ? std::string(kEmulationKey) : std::string(kEmulationKey) + "\\" + subKey;
}

}  // namespace

std::uint32_t emulationDword(const std::string& subKey, const std::string& name, std::uint32_t fallback) {
  std::unique_ptr<RegistryKey> key;
  if (RegistryKey::open(RegistryRoot::kLocalMachine, emulationPath(subKey), &key) != kErrorSuccess) return fallback;
  RegistryValue value;
  std::uint32_t number = 0;
  if (key->queryValue(name, &value) != kErrorSuccess || !registryDwordOf(value, &number)) return fallback;
  return number;
}

long setEmulationDword(const std::string& subKey, const std::string& name, std::uint32_t number) {
  std::unique_ptr<RegistryKey> key;
  long status = RegistryKey::create(RegistryRoot::kLocalMachine, emulationPath(subKey), kKeySetValue, &key);
  if (status != kErrorSuccess) return status;
  return key->setValue(name, registryDword(number));
}

}  // namespace platform
