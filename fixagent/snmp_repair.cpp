/*
 * Checks that the service's Parameters key opens, then runs the steps: communities, host filter,
 * trap destination, permitted manager. The hosts string is narrowed on the way and each step works
 * on what the one before left; outcomes are collected in results.
 */
#include "fixagent/snmp_repair.h"

#include <memory>

#include "fixagent/repair_settings.h"
#include "fixagent/snmp_steps.h"

namespace fixagent {

void repairSnmp(const std::string& community, std::string* hosts, int mode, RepairResults* results) {
  {
    // Opened as a test of access; the block closes it before the steps open their own keys.
    std::unique_ptr<platform::RegistryKey> parameters;
    const long status = platform::RegistryKey::open(platform::RegistryRoot::kLocalMachine, kSnmpParametersKey,
                                                    platform::kKeyAllAccess, &parameters);
    if (status != platform::kErrorSuccess) {
      if (keyIsMissing(status)) {
        results->addResult(kSnmpNotInstalled);
      } else {
        // The service is there, or may be, but nothing of it can be read or changed: each
        // change asked for failed.
        if (!community.empty()) {
          results->addResult(kReadOnlyCommunityNotAdded);
          results->addResult(kReadWriteCommunityNotWritten);
        }
        if (!hosts->empty() && (mode & kSnmpTrapDestination)) results->addResult(kTrapDestinationNotAdded);
        if (!hosts->empty() && (mode & kSnmpPermittedManager)) results->addResult(kPermittedManagerNotAdded);
      }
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
  // Must run before the manager step: with "cms1,cms2" and cms2 already a destination, it leaves
  // "cms2", which then becomes the manager.
  if (mode & kSnmpTrapDestination) addTrapDestination(trapCommunity, hosts, results);
  if (mode & kSnmpPermittedManager) addPermittedManager(firstHost(*hosts), results);
}

}  // namespace fixagent
