// Host lookups for the emulated machine: its hosts file first, then (unless the emulation
// key's UseHostResolver is 0) the host's resolver.
#include "platform/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/host_lookup_emulated.h"

namespace platform {

// POSIX needs no start-up.
NetworkSession::NetworkSession() : started_(true) {}
NetworkSession::~NetworkSession() = default;

bool hostNameResolves(const std::string& name) {
  if (emulated::hostsFileListsName(name)) return true;
  if (!emulated::usesHostResolver() || name.empty()) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) return false;
  freeaddrinfo(found);
  return true;
}

std::uint32_t ipv4AddressOf(const std::string& text) {
  // inet_addr reads the same forms on both hosts (dotted parts, octal and hexadecimal).
  return static_cast<std::uint32_t>(inet_addr(text.c_str()));
}

bool hostAddressResolves(std::uint32_t address) {
  if (emulated::hostsFileListsAddress(address)) return true;
  if (!emulated::usesHostResolver()) return false;
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_addr.s_addr = address;
  char host[NI_MAXHOST];
  return getnameinfo(reinterpret_cast<const sockaddr*>(&socketAddress), sizeof socketAddress, host, sizeof host,
                     nullptr, 0, NI_NAMEREQD) == 0;
}

}  // namespace platform
