// Finding the Windows account an entry is made for.
//
// With a domain the account is read from the domain's controller and its group ids are
// set apart from local ones by kDomainGidOffset; without one it is read from the local
// machine. The account's SID comes from the local machine's name lookup: a machine that
// cannot map the name still gets an entry, only without the SID, so that failure is a
// warning and every other one ends the run.
#ifndef QV_ACCTGEN_ACCOUNT_LOOKUP_H_
#define QV_ACCTGEN_ACCOUNT_LOOKUP_H_

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "platform/accounts.h"

namespace acctgen {

// Added to the primary group of a domain account, so its gid never meets a local one.
inline constexpr std::uint32_t kDomainGidOffset = 10000;

// What is known of the account after the lookups.
struct Account {
  std::string accountName;       // "domain\user" with a domain, else the user; as typed
  std::string windowsUser;       // the user's name as the account database spells it
  std::uint32_t uid = 0;         // the user's relative identifier
  std::uint32_t gid = 0;         // the primary group, with the domain offset
  std::string fullName;
  std::optional<platform::Sid> sid;  // none when the name lookup failed
  std::string referencedDomain;      // the domain that holds the account, when sid is known
};

// Looks up user (as typed) in domain (empty: the local machine) and fills *account.
// Writes the warning of a failed SID lookup to err and goes on; on any other failure
// writes its message to err and returns false.
bool lookUpAccount(const std::string& user, const std::string& domain, Account* account, std::ostream& err);

}  // namespace acctgen

#endif  // QV_ACCTGEN_ACCOUNT_LOOKUP_H_
