// The SSH repair: prepares the managed machine's OpenSSH service, which runs under Cygwin,
// so that the management server can log on through it, either as named users with keys of
// their own (user mode) or through host-based authentication for the management server's
// hosts (host mode).
#ifndef QV_FIXAGENT_SSH_REPAIR_H_
#define QV_FIXAGENT_SSH_REPAIR_H_

#include <string>
#include <vector>

#include "fixagent/repair_results.h"
#include "fixagent/repair_settings.h"

namespace fixagent {

// The OpenSSH service.
inline constexpr const char* kSshService = "OpenSSHd";

// Runs the SSH repair for the settings' SSH mode, names and host names.
void repairSsh(const RepairSettings& settings, RepairResults* results);

// Splits the SSH names at their first comma into at most two names; a further comma stays
// in the second.
std::vector<std::string> sshNames(const std::string& names);

// Writes the password-file entry of name (user or domain\user) through acctgen and, for a
// domain account, makes it a member of the local administrators group. Returns whether the
// entry was written.
bool writeAccountEntry(const std::string& name, RepairResults* results);

// Removes all but the last of name's entries from the password file and gives the one left
// the home directory of name's profile folder. Returns whether the file was rewritten.
bool tidyPasswordFile(const std::string& name, RepairResults* results);

// Runs Cygwin's chmod with mode on path, when path exists. Returns false when chmod ran
// and did not succeed (it could not be started, failed or did not end in time).
bool setPermissions(const std::string& path, const std::string& mode);

// Makes the SSH server configuration hold "keyword value" as an active line. Returns
// whether it does so now.
bool setServerOption(const std::string& keyword, const std::string& value, RepairResults* results);

// Adds each host that no line of the host equivalence file names (the line without its
// line end and white space, in any letter case) as a line of its own.
void addEquivalentHosts(const std::vector<std::string>& hosts, RepairResults* results);

// Gives each host the management server's public key (the key file's content without its
// trailing line ends) in the known hosts file, in place of the host's older key line;
// nothing without a key.
void addKnownHosts(const std::vector<std::string>& hosts, const std::string& key, RepairResults* results);

// Stops and starts the OpenSSH service.
void restartSsh(RepairResults* results);

}  // namespace fixagent

#endif  // QV_FIXAGENT_SSH_REPAIR_H_
