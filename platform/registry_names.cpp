/*
 * Gives a registry name in the registry file's form when emulating, otherwise unchanged.
 */
#include "platform/registry_names.h"

#include "platform/emulated_machine.h"
#include "platform/reg_file.h"

namespace platform {

std::string storedRegistryName(const std::string& name) {
  return usesEmulatedMachine() ? asRegFileText(name) : name;
}

}  // namespace platform
