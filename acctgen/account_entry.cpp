/*
 * Builds password-file lines by joining colon-separated fields in a fixed order. The functions
 * share no state.
 */
#include "acctgen/account_entry.h"

namespace acctgen {

std::string formatNtEntry(const NtEntry& entry) {
  std::string comment = entry.fullName;
  // The comma belongs to the full name, so without one the comment starts directly at "U-".
  if (!entry.fullName.empty()) comment += ",";
  comment += "U-";
  if (!entry.referencedDomain.empty()) comment += entry.referencedDomain + "\\";
  comment += entry.windowsUser;
  if (!entry.sid.empty()) comment += "," + entry.sid;
  return "\n" + entry.name + ":unused_by_nt/2000/xp:" + std::to_string(entry.uid) + ":" + std::to_string(entry.gid) +
         ":" + comment + ":" + entry.home + ":/bin/switch";
}

std::string administratorEntry(const std::string& homePrefix) {
  return "admin:use_crypt:500:544:Administrator:" + homePrefix + "admin:/bin/bash\n";
}

std::string currentUserEntry(const std::string& user, std::uint32_t uid, const std::string& homePrefix) {
  return user + ":use_crypt:" + std::to_string(uid) + ":544:" + user + ":" + homePrefix + user + ":/bin/bash\n";
}

std::uint32_t userIdHash(const std::string& userName) {
  std::uint32_t sum = 0;
  for (size_t i = 0; i < userName.size(); ++i) {
    // Characters count as signed bytes, as the ANSI text of the name is held.
    int code = static_cast<signed char>(userName[i]);
    // Only a to z are folded, so "ann" and "ANN" hash alike.
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    // The remainder keeps shifts at 0 to 24, below the type's 32 bits; the cast comes first so
    // negative codes wrap as unsigned.
    sum += static_cast<std::uint32_t>(code) << (6 * i % 25);
  }
  // Remainders 0 to 498 become 501 to 999.
  return sum % 499 + 501;
}

}  // namespace acctgen
