// Host lookups on the emulated machine (emulated_machine.h), as host_lookup.h describes
// them: the machine's hosts file, <Windows directory>\System32\drivers\etc\hosts, answers
// first, and the emulation key's UseHostResolver says whether the host's resolver may
// answer the rest.
#ifndef QV_PLATFORM_HOST_LOOKUP_EMULATED_H_
#define QV_PLATFORM_HOST_LOOKUP_EMULATED_H_

#include <cstdint>
#include <string>

namespace platform::emulated {

// Returns whether the machine's hosts file lists name (without regard to letter case).
bool hostsFileListsName(const std::string& name);

// Returns whether the machine's hosts file lists address (network byte order) with a name.
bool hostsFileListsAddress(std::uint32_t address);

// Returns whether lookups the hosts file cannot answer go to the host's resolver.
bool usesHostResolver();

}  // namespace platform::emulated

#endif  // QV_PLATFORM_HOST_LOOKUP_EMULATED_H_
