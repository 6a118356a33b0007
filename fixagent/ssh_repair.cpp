#include "fixagent/ssh_repair.h"

#include <memory>
#include <optional>

#include "fixagent/cygwin_mounts.h"
#include "fixagent/service_control.h"
#include "fixagent/tool_files.h"
#include "platform/services.h"
#include "platform/windows_files.h"

namespace fixagent {
namespace {

// Returns whether the OpenSSH service can be managed: the service control manager opens
// with full access and knows the service.
bool sshServiceInstalled() {
  std::unique_ptr<platform::ServiceManager> manager;
  return platform::ServiceManager::open(platform::kScManagerAllAccess, &manager) == platform::kErrorSuccess &&
         openService(*manager, kSshService, platform::kServiceQueryStatus) != nullptr;
}

std::vector<std::string> hostNames(const std::string& hosts) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= hosts.size()) {
    const size_t comma = std::min(hosts.find(',', start), hosts.size());
    if (comma > start) names.push_back(hosts.substr(start, comma - start));
    start = comma + 1;
  }
  return names;
}

void repairUsers(const std::vector<std::string>& names, const std::string& homeRoot, RepairResults* results) {
  bool hostBasedOff = false;
  bool restartDue = false;
  for (const std::string& name : names) {
    if (!writeAccountEntry(name, results)) continue;
    tidyPasswordFile(name, results);
    const std::string home = homeRoot + "\\" + name;
    // Each is tried; the permissions count as set only when none of them failed.
    bool permissionsSet = setPermissions(home, "770");
    permissionsSet = setPermissions(home + "\\.ssh", "755") && permissionsSet;
    permissionsSet = setPermissions(home + "\\.ssh\\authorized_keys2", "770") && permissionsSet;
    if (permissionsSet) results->addResult(kHomePermissionsSet, name);
    // Users log on with their own keys: host-based trust goes off, once.
    if (!hostBasedOff && setServerOption("HostbasedAuthentication", "no", results)) {
      results->addResult(kHostBasedAuthenticationOff);
      hostBasedOff = true;
    }
    restartDue = true;
  }
  if (restartDue) restartSsh(results);
}

void repairHosts(const std::vector<std::string>& names, const std::string& hosts, RepairResults* results) {
  for (const std::string& name : names) {
    if (writeAccountEntry(name, results)) tidyPasswordFile(name, results);
  }
  if (setServerOption("HostbasedAuthentication", "yes", results)) results->addResult(kHostBasedAuthenticationOn);
  addEquivalentHosts(hostNames(hosts), results);
  const std::optional<std::string> keyFile = toolFilePath(kPublicKeyFileName);
  std::string key;
  const long keyRead = keyFile ? platform::readWholeFile(*keyFile, &key) : platform::kErrorFileNotFound;
  if (keyRead == platform::kErrorSuccess || keyRead == platform::kErrorFileNotFound) {
    addKnownHosts(hostNames(hosts), key, results);  // without a key file, nothing to add
  } else {
    // The key is there but cannot be read: the hosts get no key, and that is said.
    results->addResult(kKnownHostsNotWritten);
  }
  restartSsh(results);
}

}  // namespace

std::vector<std::string> sshNames(const std::string& names) {
  const size_t comma = names.find(',');
  if (comma == std::string::npos) return {names};
  return {names.substr(0, comma), names.substr(comma + 1)};
}

void repairSsh(const RepairSettings& settings, RepairResults* results) {
  if (!sshServiceInstalled()) {
    results->addResult(kSshNotInstalled);
    return;
  }
  const std::optional<std::string> homeRoot = cygwinHomeRoot();
  if (!homeRoot) {
    results->addResult(kCygwinHomeMountMissing);
    return;
  }
  if (settings.sshMode == kSshUserMode) repairUsers(sshNames(settings.sshNames), *homeRoot, results);
  if (settings.sshMode == kSshHostMode) repairHosts(sshNames(settings.sshNames), settings.sshHostNames, results);
}

void restartSsh(RepairResults* results) {
  std::unique_ptr<platform::ServiceManager> manager;
  if (platform::ServiceManager::open(platform::kScManagerAllAccess, &manager) != platform::kErrorSuccess) {
    results->addResult(kSshNotRestarted);
    return;
  }
  if (requestStop(*manager, kSshService) &&
      waitUntilStopped(*manager, {kSshService}, {true}) == kStopWaitPasses) {
    results->addResult(kSshNotRestarted);
    return;
  }
  // A service that refused to stop is still running and will not start; one whose start
  // stalls runs with the old settings or not at all. Neither was restarted.
  if (!startAndWait(*manager, kSshService)) results->addResult(kSshNotRestarted);
}

}  // namespace fixagent
