/*
 * Prints the administrator's entry, then the current user's with an id hashed from the name. When
 * that name is unavailable or empty, the first entry stands alone and the exit code is still 0.
 */
#include "acctgen/non_nt_run.h"

#include <string>

#include "acctgen/account_entry.h"
#include "platform/accounts.h"

namespace acctgen {

int runOutsideNtFamily(const Options& options, std::ostream& out) {
  const std::string homePrefix = options.homePath.empty() ? "/home/" : options.homePath;
  out << administratorEntry(homePrefix);
  std::string user;
  if (platform::getCurrentUserName(&user) == platform::kErrorSuccess && !user.empty()) {
    out << currentUserEntry(user, userIdHash(user), homePrefix);
  }
  return 0;
}

}  // namespace acctgen
