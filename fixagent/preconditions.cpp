/*
 * Three independent probes of the machine that return true when a repair may go ahead, and
 * otherwise add one code to the caller's results and return false. They share no state and stop
 * nothing themselves, so the caller must act on the return value.
 */
#include "fixagent/preconditions.h"

#include <memory>
#include <string>

#include "platform/registry.h"
#include "platform/services.h"
#include "platform/windows_version.h"

namespace fixagent {
namespace {

// Where the deployment agent's installers, old and new, name the component they are
// installing while they run.
constexpr const char* kInstallTaskKeys[] = {
    "SOFTWARE\\Corvane\\Stagehand\\CurrentInstallTask",
    "SOFTWARE\\Quinta\\Stagehand\\CurrentInstallTask",
    "SOFTWARE\\Quinta\\Quinta Stagehand\\CurrentInstallTask",
};

}  // namespace

bool checkAdministratorRights(RepairResults* results) {
  std::unique_ptr<platform::ServiceManager> manager;
  if (platform::ServiceManager::open(platform::kScManagerAllAccess, &manager) == platform::kErrorSuccess) return true;
  results->addResult(kNoAdministratorRights);
  return false;
}

bool checkNoInstallationRunning(RepairResults* results) {
  for (const char* keyPath : kInstallTaskKeys) {
    std::unique_ptr<platform::RegistryKey> key;
    if (platform::RegistryKey::open(platform::RegistryRoot::kLocalMachine, keyPath, platform::kKeyQueryValue, &key) !=
        platform::kErrorSuccess) {
      // A key that does not open counts as no installation under that path, and the later paths
      // still get their turn.
      continue;
    }
    platform::RegistryValue component;
    if (key->queryValue("CurrentComponentPath", &component) == platform::kErrorSuccess &&
        platform::registryText(component).find(".exe") != std::string::npos) {
      results->addResult(kInstallationInProgress);
      return false;
    }
  }
  return true;
}

bool checkWindowsVersion(RepairResults* results) {
  // Only the low byte is compared: 0x0105 gives 5 and passes, 0x0a04 gives 4 and fails.
  if ((platform::windowsVersion() & 0xff) >= 5) return true;
  results->addResult(kWindowsTooOld);
  return false;
}

}  // namespace fixagent
