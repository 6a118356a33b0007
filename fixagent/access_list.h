// The web agent's access list, qtrwebag.acl: a binary file of account records through
// which the web agent knows its users. The repair gives the "administrator" account the
// administrator's password and verification hashes from the input.
//
// Layout (little-endian): a 25-byte header text with its NUL, then records of 266 bytes:
// the record length (2 bytes), 6 zero bytes, the account name (64 bytes, NUL-padded), a
// second name (128), the password hash (33: 32 hex digits and a NUL) and the verification
// hash (33). The default file holds five records; record 2 is the administrator's.
#ifndef QV_FIXAGENT_ACCESS_LIST_H_
#define QV_FIXAGENT_ACCESS_LIST_H_

#include <cstddef>
#include <string>

#include "fixagent/agent_configuration.h"
#include "fixagent/repair_results.h"
#include "fixagent/repair_settings.h"

namespace fixagent {

// The access-list file, below the system drive.
inline constexpr const char* kAccessListFile = "\\quinta\\wbem\\qtrwebag.acl";

inline constexpr size_t kAccessListDefaultSize = 1355;
// Where the administrator's hashes go: record 2's password and verification hashes.
inline constexpr size_t kAdministratorPasswordHashOffset = 757;
inline constexpr size_t kAdministratorVerifyHashOffset = 790;

// Returns the default access list of five records, the two built-in accounts carrying the
// configured verification hashes.
std::string defaultAccessList(const AgentConfiguration& configuration);

// Puts the administrator's hashes into the access list, creating the default list first
// when the file is missing or empty. Returns whether the list was updated; then sets
// kRestartWeb in *agentFlags.
bool repairAccessList(const RepairSettings& settings, const AgentConfiguration& configuration, int* agentFlags,
                      RepairResults* results);

}  // namespace fixagent

#endif  // QV_FIXAGENT_ACCESS_LIST_H_
