/*
 * Looks up Cygwin mount points in the machine-wide registry.
 */
#include "fixagent/cygwin_mounts.h"

#include <memory>

#include "platform/registry.h"

namespace fixagent {
namespace {

// The mount point is itself the name of the subkey: only backslashes separate registry keys, so
// "/home" is one key, not a path. A missing key and a missing "native" value both give nothing.
std::optional<std::string> mountedDirectory(const std::string& mountKey) {
  std::unique_ptr<platform::RegistryKey> key;
  platform::RegistryValue value;
  if (platform::RegistryKey::open(platform::RegistryRoot::kLocalMachine,
                                  "SOFTWARE\\Cygnus Solutions\\Cygwin\\mounts v2\\" + mountKey,
                                  platform::kKeyQueryValue, &key) != platform::kErrorSuccess ||
      key->queryValue("native", &value) != platform::kErrorSuccess) {
    return std::nullopt;
  }
  return platform::registryText(value);
}

}  // namespace

std::optional<std::string> cygwinRoot() { return mountedDirectory("/"); }

std::optional<std::string> cygwinHomeRoot() { return mountedDirectory("/home"); }

}  // namespace fixagent
