// The SNMP repair: makes the Windows SNMP service answer the management server and send it
// traps, by editing the service's registry configuration (valid communities, permitted
// managers, trap destinations). It neither installs nor restarts the service; every
// outcome is a recorded result code.
#ifndef QV_FIXAGENT_SNMP_REPAIR_H_
#define QV_FIXAGENT_SNMP_REPAIR_H_

#include <string>

#include "fixagent/repair_results.h"

namespace fixagent {

// Repairs the SNMP configuration for community (the read community, may be empty), hosts
// (comma-separated management host names) and mode (kSnmpTrapDestination and
// kSnmpPermittedManager bits). hosts is rewritten on the way: to the hosts that resolve,
// and to the one host already configured as a trap destination when there is one.
void repairSnmp(const std::string& community, std::string* hosts, int mode, RepairResults* results);

}  // namespace fixagent

#endif  // QV_FIXAGENT_SNMP_REPAIR_H_
