// The host filter: only management hosts that resolve become managers or trap
// destinations.
#include "fixagent/snmp_steps.h"
#include "platform/host_lookup.h"

namespace fixagent {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A name is looked up by name; anything else is taken for a dotted address, which counts
// only when it resolves back to a host.
bool resolves(const std::string& host) {
  platform::NetworkSession session;
  if (!session.started()) return false;
  if (isAsciiLetter(host[0])) return platform::hostNameResolves(host);
  const std::uint32_t address = platform::ipv4AddressOf(host);
  return address != platform::kInvalidAddress && platform::hostAddressResolves(address);
}

}  // namespace

std::string resolvableHosts(const std::string& hosts) {
  std::string collected;
  size_t start = 0;
  while (start <= hosts.size() && collected.size() < kHostListLimit) {
    const size_t comma = std::min(hosts.find(',', start), hosts.size());
    const std::string host = hosts.substr(start, comma - start);
    if (!host.empty() && resolves(host)) collected += host + ",";
    start = comma + 1;
  }
  if (collected.size() > kHostListLimit) collected.resize(kHostListLimit);
  if (!collected.empty() && collected.back() == ',') collected.pop_back();
  return collected;
}

}  // namespace fixagent
