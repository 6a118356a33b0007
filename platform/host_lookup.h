// Whether host names and IPv4 addresses resolve, as the Windows Sockets 1.1 lookups
// (gethostbyname, inet_addr, gethostbyaddr) answer it.
//
// On POSIX, and on Windows when QV_MACHINE is set, the managed machine is the emulated one
// (emulated_machine.h): its hosts file,
// C:\Windows\System32\drivers\etc\hosts, is read first, as Windows' own resolver reads it
// first; then, unless the emulation says otherwise, the host's resolver (see README.md).
// Tests name their hosts in that file, so they never depend on the network.
#ifndef QV_PLATFORM_HOST_LOOKUP_H_
#define QV_PLATFORM_HOST_LOOKUP_H_

#include <cstdint>
#include <string>

namespace platform {

// What ipv4AddressOf answers for text that is no address (INADDR_NONE).
inline constexpr std::uint32_t kInvalidAddress = 0xffffffffu;

// Holds the host's network library started (WSAStartup, version 1.1) for the life of the
// object; the lookups below need one.
class NetworkSession {
 public:
  NetworkSession();
  ~NetworkSession();
  NetworkSession(const NetworkSession&) = delete;
  NetworkSession& operator=(const NetworkSession&) = delete;

  // Returns whether the library started.
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

// Returns whether name is known as a host (gethostbyname finds an address for it).
bool hostNameResolves(const std::string& name);

// Returns the IPv4 address that text spells in dotted form, in network byte order, as
// inet_addr reads it, or kInvalidAddress.
std::uint32_t ipv4AddressOf(const std::string& text);

// Returns whether address (network byte order) resolves back to a host name
// (gethostbyaddr finds one).
bool hostAddressResolves(std::uint32_t address);

}  // namespace platform

#endif  // QV_PLATFORM_HOST_LOOKUP_H_
