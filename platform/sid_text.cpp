// The text form of a SID; the same on every host.
#include "platform/accounts.h"

#include <cstdio>

namespace platform {

std::string sidToText(const Sid& sid) {
  std::uint64_t authority = 0;
  for (std::uint8_t byte : sid.identifierAuthority) authority = authority << 8 | byte;
  std::string text = "S-" + std::to_string(sid.revision) + "-";
  if (authority >> 32 != 0) {
    char hex[20];
    std::snprintf(hex, sizeof hex, "0x%012llX", static_cast<unsigned long long>(authority));
    text += hex;
  } else {
    text += std::to_string(authority);
  }
  for (std::uint32_t sub : sid.subAuthorities) text += "-" + std::to_string(sub);
  return text;
}

}  // namespace platform
