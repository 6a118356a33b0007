// Host lookups for the emulated machine: its hosts file first, then (unless the emulation
// key's UseHostResolver is 0) the host's resolver.
#include "platform/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "platform/emulation_knobs_posix.h"
#include "platform/reg_file.h"  // equalsIgnoringCase
#include "platform/windows_files.h"
#include "platform/windows_paths.h"

namespace platform {
namespace {

// One line of a hosts file: an address and the names it carries.
struct HostsEntry {
  std::uint32_t address = kInvalidAddress;
  std::vector<std::string> names;
};

// Reads the machine's hosts file: "address name [alias ...]" per line, "#" starting a
// comment. A line whose address is not IPv4 is skipped, as are lines without a name.
std::vector<HostsEntry> hostsFile() {
  std::vector<HostsEntry> entries;
  std::string content;
  if (readWholeFile(windowsDirectory() + "\\System32\\drivers\\etc\\hosts", &content) != kErrorSuccess) {
    return entries;
  }
  std::istringstream lines(content);
  std::string line;
  while (std::getline(lines, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string address;
    HostsEntry entry;
    if (!(words >> address)) continue;
    entry.address = ipv4AddressOf(address);
    for (std::string name; words >> name;) entry.names.push_back(name);
    if (entry.address != kInvalidAddress && !entry.names.empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

bool useHostResolver() { return emulationDword("", "UseHostResolver", 1) != 0; }

}  // namespace

// POSIX needs no start-up.
NetworkSession::NetworkSession() : started_(true) {}
NetworkSession::~NetworkSession() = default;

bool hostNameResolves(const std::string& name) {
  for (const HostsEntry& entry : hostsFile()) {
    for (const std::string& known : entry.names) {
      if (equalsIgnoringCase(known, name)) return true;
    }
  }
  if (!useHostResolver() || name.empty()) return false;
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
  for (const HostsEntry& entry : hostsFile()) {
    if (entry.address == address) return true;
  }
  if (!useHostResolver()) return false;
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_addr.s_addr = address;
  char host[NI_MAXHOST];
  return getnameinfo(reinterpret_cast<const sockaddr*>(&socketAddress), sizeof socketAddress, host, sizeof host,
                     nullptr, 0, NI_NAMEREQD) == 0;
}

}  // namespace platform
