// The account entry: the password-file entry of one SSH account, written by acctgen, and
// for a domain account its membership of the local administrators group.
#include <optional>
#include <vector>

#include "fixagent/child_program.h"
#include "fixagent/cygwin_mounts.h"
#include "fixagent/password_entries.h"
#include "fixagent/ssh_repair.h"
#include "platform/accounts.h"
#include "platform/windows_files.h"

namespace fixagent {
namespace {

constexpr const char* kAdministratorsSid = "S-1-5-32-544";

// Makes the domain account name a member of the local administrators group.
void addToAdministrators(const std::string& name, RepairResults* results) {
  std::string group;
  if (platform::lookupAccountSid(kAdministratorsSid, &group) != platform::kErrorSuccess) {
    results->addResult(kDomainAccountNotMadeAdministrator, name);
    return;
  }
  const unsigned long exitCode = exitCodeOf("net", {"localgroup", group, name, "/add"});
  // Other exit codes (a member already, say) are no failure of ours.
  if (exitCode == 0) results->addResult(kDomainAccountMadeAdministrator, name);
  if (exitCode == 1) results->addResult(kDomainAccountNotMadeAdministrator, name);
}

// Returns whether the password file at path holds an entry of name.
bool passwordFileHasEntry(const std::string& path, const std::string& name) {
  std::string text;
  return platform::readWholeFile(path, &text) == platform::kErrorSuccess && hasEntryOf(text, name);
}

}  // namespace

bool writeAccountEntry(const std::string& name, RepairResults* results) {
  if (name.empty()) return false;
  const std::optional<std::string> root = cygwinRoot();
  if (!root) {
    results->addResult(kPasswordEntryNotWritten, name);
    return false;
  }
  const size_t backslash = name.find('\\');
  std::vector<std::string> arguments{"-u", backslash == std::string::npos ? name : name.substr(backslash + 1)};
  if (backslash != std::string::npos) arguments.insert(arguments.end(), {"-d", name.substr(0, backslash)});
  const std::string passwordFile = *root + "\\etc\\passwd";
  arguments.insert(arguments.end(), {"-f", passwordFile});
  // acctgen prints the entry when it cannot write the file, and its messages: neither
  // belongs in the report. Its exit code does not tell a written entry from a printed one,
  // so the file itself is asked.
  if (exitCodeOf("acctgen.exe", arguments, platform::ChildOutput::kDiscarded) != 0 ||
      !passwordFileHasEntry(passwordFile, name)) {
    results->addResult(kPasswordEntryNotWritten, name);
    return false;
  }
  results->addResult(kPasswordEntryWritten, name);
  if (backslash != std::string::npos) addToAdministrators(name, results);
  return true;
}

}  // namespace fixagent
