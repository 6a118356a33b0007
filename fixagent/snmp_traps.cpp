// The trap step: the management server becomes a trap destination of the SNMP service,
// unless it is one already under some trap community.
#include <memory>
#include <vector>

#include "fixagent/snmp_steps.h"
#include "platform/reg_file.h"  // equalsIgnoringCase

namespace fixagent {
namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

std::vector<std::string> splitHosts(const std::string& hosts) {
  std::vector<std::string> list;
  size_t start = 0;
  while (true) {
    const size_t comma = hosts.find(',', start);
    list.push_back(hosts.substr(start, comma - start));
    if (comma == std::string::npos) return list;
    start = comma + 1;
  }
}

// Finds a host of the list among the values of a trap community. Stores the number of
// its values in *valueCount.
std::optional<std::string> configuredHost(const RegistryKey& community, const std::vector<std::string>& hosts,
                                          unsigned long* valueCount) {
  platform::RegistryValue value;
  unsigned index = 0;
  for (; community.enumValue(index, nullptr, &value) == platform::kErrorSuccess; ++index) {
    const std::string destination = platform::registryText(value);
    for (const std::string& host : hosts) {
      if (platform::equalsIgnoringCase(destination, host)) return host;
    }
  }
  *valueCount = index;
  return std::nullopt;
}

// Writes host, without a terminator in its data, as the next numbered value of key.
long writeDestination(RegistryKey& key, unsigned long wanted, const std::string& host) {
  platform::RegistryValue value{platform::kRegSz, host};
  return key.setValue(freeValueNumber(key, wanted), value);
}

}  // namespace

void addTrapDestination(const std::string& trapCommunity, std::string* hosts, RepairResults* results) {
  std::unique_ptr<RegistryKey> trapConfiguration;
  const long opened = RegistryKey::open(RegistryRoot::kLocalMachine, kTrapConfigurationKey,
                                        platform::kKeyRead | platform::kKeyCreateSubKey, &trapConfiguration);
  if (opened != platform::kErrorSuccess) {
    if (!keyIsMissing(opened)) results->addResult(kTrapDestinationNotAdded);
    return;
  }
  const std::vector<std::string> hostList = splitHosts(*hosts);
  std::string firstCommunity;
  unsigned long firstCommunityNext = 1;
  std::string name;
  long status;
  unsigned index = 0;
  for (; (status = trapConfiguration->enumSubKey(index, &name)) == platform::kErrorSuccess; ++index) {
    if (index == 0) firstCommunity = name;
    std::unique_ptr<RegistryKey> community;
    const long communityOpened =
        RegistryKey::open(RegistryRoot::kLocalMachine, std::string(kTrapConfigurationKey) + "\\" + name, &community);
    if (communityOpened != platform::kErrorSuccess) {
      if (keyIsMissing(communityOpened)) continue;
      results->addResult(kTrapDestinationNotAdded);  // it may name the host: nothing is written
      return;
    }
    unsigned long valueCount = 0;
    if (const std::optional<std::string> host = configuredHost(*community, hostList, &valueCount)) {
      *hosts = *host;  // already a trap destination: nothing to write
      return;
    }
    if (index == 0) firstCommunityNext = valueCount + 1;
  }
  // The trap communities could not all be read: whether the host is a destination already
  // is unknown, and nothing is written; but the destination is not known to be there.
  if (status != platform::kErrorNoMoreItems) {
    results->addResult(kTrapDestinationNotAdded);
    return;
  }

  const std::string host = firstHost(*hosts);
  if (index > 0) {
    // Destinations go into the first trap community there is, whatever the input's is.
    std::unique_ptr<RegistryKey> community;
    const bool written =
        RegistryKey::open(RegistryRoot::kLocalMachine, std::string(kTrapConfigurationKey) + "\\" + firstCommunity,
                          platform::kKeyRead | platform::kKeySetValue, &community) == platform::kErrorSuccess &&
        writeDestination(*community, firstCommunityNext, host) == platform::kErrorSuccess;
    results->addResult(written ? kTrapDestinationAdded : kTrapDestinationNotAdded);
    return;
  }
  // A trap community that cannot be made leaves the machine without any destination: the
  // management server would never hear of it, so it is said like any failed write.
  std::unique_ptr<RegistryKey> community;
  const bool written =
      trapConfiguration->createSubKey(trapCommunity, platform::kKeyAllAccess, &community) == platform::kErrorSuccess &&
      writeDestination(*community, 1, host) == platform::kErrorSuccess;
  results->addResult(written ? kTrapDestinationAdded : kTrapDestinationNotAdded);
}

}  // namespace fixagent
