/*
 * Looks up one dword setting below the emulation key, giving the fallback when any step of the
 * lookup fails.
 */
#include "platform/emulation_knobs_posix.h"

#include <memory>

#include "platform/registry.h"

namespace platform {

std::uint32_t emulationDword(const std::string& subKey, const std::string& name, std::uint32_t fallback) {
  // The separator is added only before a real subkey, so an empty one names the emulation key
  // itself.
  const std::string path = subKey.empty() ? std::string(kEmulationKey) : std::string(kEmulationKey) + "\\" + subKey;
  std::unique_ptr<RegistryKey> key;
  if (RegistryKey::open(RegistryRoot::kLocalMachine, path, &key) != kErrorSuccess) return fallback;
  RegistryValue value;
  std::uint32_t number = 0;
  if (key->queryValue(name, &value) != kErrorSuccess || !registryDwordOf(value, &number)) return fallback;
  return number;
}

}  // namespace platform
