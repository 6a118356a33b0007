// Password-file entries of the Cygwin OpenSSH set-up, as acctgen writes them.
//
// On the NT family an entry maps a Windows account to a Cygwin user: its name, the
// account's relative identifier as uid, its primary group (offset for domain accounts) as
// gid, a comment carrying the full name, the account's name and SID, the home directory
// and the shell. The entry starts with a line break and ends without one, so it can be
// appended to a file whose last line has no line end. Outside the NT family there are no
// SIDs to map: a fixed administrator entry and one for the current user, with a uid
// derived from the user's name, each ending in a line break.
#ifndef QV_ACCTGEN_ACCOUNT_ENTRY_H_
#define QV_ACCTGEN_ACCOUNT_ENTRY_H_

#include <cstdint>
#include <string>

namespace acctgen {

// The fields of an NT-family entry.
struct NtEntry {
  std::string name;              // name field
  std::uint32_t uid = 0;
  std::uint32_t gid = 0;
  std::string fullName;          // may be empty
  std::string referencedDomain;  // domain that holds the account; empty when unknown
  std::string windowsUser;       // the account's name as the database spells it
  std::string sid;               // SID text; empty when unknown
  std::string home;              // Cygwin path of the home directory
};

// Returns the entry, "\n<name>:unused_by_nt/2000/xp:<uid>:<gid>:<comment>:<home>:/bin/switch".
std::string formatNtEntry(const NtEntry& entry);

// Returns the administrator's entry outside the NT family, its home under homePrefix.
std::string administratorEntry(const std::string& homePrefix);

// Returns the entry of user outside the NT family, with uid and its home under homePrefix.
std::string currentUserEntry(const std::string& user, std::uint32_t uid, const std::string& homePrefix);

// Returns the uid outside the NT family for userName, from 501 to 999: a hash of the
// name's characters, letters taken in upper case.
std::uint32_t userIdHash(const std::string& userName);

}  // namespace acctgen

#endif  // QV_ACCTGEN_ACCOUNT_ENTRY_H_
