// The Windows account database as the account tools see it: domain controllers, user
// information, and the mapping from account names to security identifiers (SIDs).
//
// Each function answers with the status its Win32 namesake gives (NetGetDCName,
// NetUserGetInfo, LookupAccountNameA, GetUserNameA), so callers tell the cases apart by
// the same numbers: kErrorInvalidName and kNerrDcNotFound from the controller lookup,
// kErrorAccessDenied and kNerrUserNotFound from the user information, kErrorNoneMapped
// from the name lookup, and others as the host reports them.
//
// Names are narrow-character text (the ANSI code page on Windows, UTF-8 on POSIX) and
// compare without regard to letter case, as Windows compares account names.
//
// On POSIX, and on Windows when the programs work on the emulated machine
// (emulated_machine.h), the accounts are those of the emulated machine, kept in its registry
// under the emulation key HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation (see README.md).
#ifndef QV_PLATFORM_ACCOUNTS_H_
#define QV_PLATFORM_ACCOUNTS_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry.h"  // kErrorSuccess, kErrorAccessDenied, kErrorBadDb

namespace platform {

// Further status codes, with the values of their Win32 namesakes.
inline constexpr long kErrorBadNetPath = 53;            // the server named is not there
inline constexpr long kErrorInvalidName = 123;          // a name of impossible form
inline constexpr long kErrorNoneMapped = 1332;          // no account of that name is known
inline constexpr long kNerrUserNotFound = 2221;         // the server has no such user
inline constexpr long kNerrDcNotFound = 2453;           // no controller of that domain answers

// The largest number of sub-authorities a SID holds.
inline constexpr size_t kSidMaxSubAuthorities = 15;

// A security identifier in its parts.
struct Sid {
  std::uint8_t revision = 1;
  std::array<std::uint8_t, 6> identifierAuthority{};  // most significant byte first
  std::vector<std::uint32_t> subAuthorities;           // at most kSidMaxSubAuthorities
};

// What a server's account database holds about one user.
struct UserInfo {
  std::string name;                  // the user's name as the database spells it
  std::uint32_t userId = 0;          // relative identifier within its domain
  std::uint32_t primaryGroupId = 0;  // relative identifier of the primary group
  std::string fullName;              // empty when the account has none
};

// Finds a domain controller of domain and stores its name ("\\DC1") in *controller.
// Returns kErrorSuccess, kErrorInvalidName for a name no domain can have,
// kNerrDcNotFound when no controller of the domain is known, or another status.
long getDomainControllerName(const std::string& domain, std::string* controller);

// Reads the information on userName from the account database of server (a name such as
// "\\DC1" or "DC1"; empty for the local machine). Returns kErrorSuccess,
// kErrorAccessDenied, kNerrUserNotFound, kErrorBadNetPath for a server that is not
// known, or another status.
long getUserInfo(const std::string& server, const std::string& userName, UserInfo* info);

// Maps accountName ("user" or "domain\user") to its SID on the local machine, and stores
// the name of the domain that holds the account in *referencedDomain (the computer's name
// for a local account). Returns kErrorSuccess, kErrorNoneMapped, or another status; on
// failure *sid and *referencedDomain are left as they were.
long lookupAccountName(const std::string& accountName, Sid* sid, std::string* referencedDomain);

// Stores in *name the name of the account that sidText ("S-1-5-32-544") stands for on
// the local machine, as LookupAccountSid gives it. Returns kErrorSuccess,
// kErrorNoneMapped, or another status.
long lookupAccountSid(const std::string& sidText, std::string* name);

// Returns the text form of sid, as ConvertSidToStringSidA writes it: "S-1-5-21-1-2-3-500",
// the authority in hexadecimal ("0x...") when it is 2^32 or more.
std::string sidToText(const Sid& sid);

// Stores the computer's name in *name, as GetComputerNameA gives it. Returns kErrorSuccess,
// kErrorFileNotFound when the machine names none, or another status.
long getComputerName(std::string* name);

// Stores the name of the user the process runs as in *name. Returns kErrorSuccess or the
// status of the failure.
long getCurrentUserName(std::string* name);

}  // namespace platform

#endif  // QV_PLATFORM_ACCOUNTS_H_
