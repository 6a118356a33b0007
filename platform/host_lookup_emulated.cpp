#include "platform/host_lookup_emulated.h"

#include <sstream>
#include <vector>

#include "platform/emulation_knobs.h"
#include "platform/host_lookup.h"
#include "platform/reg_file.h"  // equalsIgnoringCase
#include "platform/windows_files.h"
#include "platform/windows_paths.h"

namespace platform::emulated {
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

}  // namespace

bool hostsFileListsName(const std::string& name) {
  for (const HostsEntry& entry : hostsFile()) {
    for (const std::string& known : entry.names) {
      if (equalsIgnoringCase(known, name)) return true;
    }
  }
  return false;
}

bool hostsFileListsAddress(std::uint32_t address) {
  for (const HostsEntry& entry : hostsFile()) {
    if (entry.address == address) return true;
  }
  return false;
}

bool usesHostResolver() { return emulationDword("", "UseHostResolver", 1) != 0; }

}  // namespace platform::emulated
