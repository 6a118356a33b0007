/*
 * Joins the last authority byte and the sub-authorities with hyphens, in their stored order.
 */
#include "acctgen/sid_string.h"

namespace acctgen {

std::string sidString(const platform::Sid& sid) {
  std::string text = "S-1-" + std::to_string(sid.identifierAuthority[5]);
  for (std::uint32_t subAuthority : sid.subAuthorities) text += "-" + std::to_string(subAuthority);
  return text;
}

}  // namespace acctgen
