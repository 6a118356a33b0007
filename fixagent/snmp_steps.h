// The steps of the SNMP repair, each on one part of the service's configuration below
// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\SNMP\Parameters.
#ifndef QV_FIXAGENT_SNMP_STEPS_H_
#define QV_FIXAGENT_SNMP_STEPS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fixagent/repair_results.h"
#include "platform/registry.h"

namespace fixagent {

inline constexpr const char* kSnmpParametersKey = "SYSTEM\\CurrentControlSet\\Services\\SNMP\\Parameters";
inline constexpr const char* kValidCommunitiesKey =
    "SYSTEM\\CurrentControlSet\\Services\\SNMP\\Parameters\\ValidCommunities";
inline constexpr const char* kPermittedManagersKey =
    "SYSTEM\\CurrentControlSet\\Services\\SNMP\\Parameters\\PermittedManagers";
inline constexpr const char* kTrapConfigurationKey =
    "SYSTEM\\CurrentControlSet\\Services\\SNMP\\Parameters\\TrapConfiguration";

// Community rights as the SNMP service stores them.
inline constexpr std::uint32_t kCommunityReadOnly = 4;
inline constexpr std::uint32_t kCommunityReadWrite = 8;

// The trap community used when the input names none.
inline constexpr const char* kDefaultTrapCommunity = "fixagent";

// The longest host list the filter collects.
inline constexpr size_t kHostListLimit = 639;

// Makes community a read-only community unless it is one already, and adds a read-write
// community with a new GUID for its name when there is no read-write community at all.
void addCommunities(const std::string& community, RepairResults* results);

// Returns the hosts of the comma-separated list that resolve, comma-separated in their
// order; empty when none does.
std::string resolvableHosts(const std::string& hosts);

// Makes the first host a trap destination, unless one of the hosts already is one: then
// *hosts becomes that host alone.
void addTrapDestination(const std::string& trapCommunity, std::string* hosts, RepairResults* results);

// Makes host a permitted manager, unless the list is empty (every host is let in then).
void addPermittedManager(const std::string& host, RepairResults* results);

// Returns whether a key that did not open is simply not there, which ends a step in
// silence; any other failure (a registry that cannot be read) is the step's failure.
inline bool keyIsMissing(long status) {
  return status == platform::kErrorFileNotFound;
}

// Returns the text before the first comma of a host list.
std::string firstHost(const std::string& hosts);

// Returns the name of a new numbered value of key: the decimal number wanted, or the next
// number after it that names no value yet.
std::string freeValueNumber(const platform::RegistryKey& key, unsigned long wanted);

// Returns the number that four data bytes hold (least significant first), or nothing for
// data of another size.
std::optional<std::uint32_t> valueNumber(const platform::RegistryValue& value);

}  // namespace fixagent

#endif  // QV_FIXAGENT_SNMP_STEPS_H_
