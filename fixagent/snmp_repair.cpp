#include "fixagent/snmp_repair.h"

#include <memory>

#include "fixagent/repair_settings.h"
#include "fixagent/snmp_steps.h"

namespace fixagent {

void repairSnmp(const std::string& community, std::string* hosts, int mode, RepairResults* results) {
  {
    std::unique_ptr<platform::RegistryKey> parameters;
    if (platform::RegistryKey::open(platform::RegistryRoot::kLocalMachine, kSnmpParametersKey,
                                    platform::kKeyAllAccess, &parameters) != platform::kErrorSuccess) {
      results->addResult(kSnmpNotInstalled);
      return;
    }
  }
  if (!community.empty()) addCommunities(community, results);
  if (hosts->empty()) return;
  *hosts = resolvableHosts(*hosts);
  if (hosts->empty()) {
    results->addResult(kTrapDestinationNotAdded);
    return;
  }
  const std::string trapCommunity = community.empty() ? kDefaultTrapCommunity : community;
  if (mode & kSnmpTrapDestination) addTrapDestination(trapCommunity, hosts, results);
  if (mode & kSnmpPermittedManager) addPermittedManager(firstHost(*hosts), results);
}

}  // namespace fixagent
