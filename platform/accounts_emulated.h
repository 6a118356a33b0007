// The account database of the emulated machine (emulated_machine.h), read from its
// registry (see README.md): the local accounts under SOFTWARE\QvEmulation\LocalAccounts,
// each domain the machine knows under SOFTWARE\QvEmulation\Domains\<name>, and the
// computer's name where Windows keeps it. Each function answers as its namesake in
// accounts.h.
#ifndef QV_PLATFORM_ACCOUNTS_EMULATED_H_
#define QV_PLATFORM_ACCOUNTS_EMULATED_H_

#include <string>

#include "platform/accounts.h"

namespace platform::emulated {

// As platform::getDomainControllerName.
long getDomainControllerName(const std::string& domain, std::string* controller);

// As platform::getUserInfo.
long getUserInfo(const std::string& server, const std::string& userName, UserInfo* info);

// As platform::lookupAccountName.
long lookupAccountName(const std::string& accountName, Sid* sid, std::string* referencedDomain);

// As platform::lookupAccountSid.
long lookupAccountSid(const std::string& sidText, std::string* name);

// As platform::getComputerName.
long getComputerName(std::string* name);

// As platform::getCurrentUserName.
long getCurrentUserName(std::string* name);

}  // namespace platform::emulated

#endif  // QV_PLATFORM_ACCOUNTS_EMULATED_H_
