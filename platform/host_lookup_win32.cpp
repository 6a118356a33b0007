// Host lookups with the Windows Sockets 1.1 calls. On the real machine Windows' resolver
// reads its own hosts file first; on the emulated machine the machine's hosts file is read
// here first, and the emulation decides whether the resolver may answer the rest.
#include <winsock2.h>

#include "platform/emulated_machine.h"
#include "platform/host_lookup.h"
#include "platform/host_lookup_emulated.h"

namespace platform {

NetworkSession::NetworkSession() {
  WSADATA data;
  started_ = WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

NetworkSession::~NetworkSession() {
  if (started_) WSACleanup();
}

bool hostNameResolves(const std::string& name) {
  if (usesEmulatedMachine()) {
    if (emulated::hostsFileListsName(name)) return true;
    if (!emulated::usesHostResolver()) return false;
  }
  if (name.empty()) return false;
  return gethostbyname(name.c_str()) != nullptr;
}

std::uint32_t ipv4AddressOf(const std::string& text) { return static_cast<std::uint32_t>(inet_addr(text.c_str())); }

bool hostAddressResolves(std::uint32_t address) {
  if (usesEmulatedMachine()) {
    if (emulated::hostsFileListsAddress(address)) return true;
    if (!emulated::usesHostResolver()) return false;
  }
  in_addr inAddress{};
  inAddress.s_addr = address;
  return gethostbyaddr(reinterpret_cast<const char*>(&inAddress), sizeof inAddress, AF_INET) != nullptr;
}

}  // namespace platform
