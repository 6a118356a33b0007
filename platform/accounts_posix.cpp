// On POSIX the account database is always the emulated machine's.
#include "platform/accounts.h"
#include "platform/accounts_emulated.h"

namespace platform {

// The caller's output pointer and the returned status pass through untouched, so what a failure
// leaves behind is decided in the emulated function. The emulated:: qualifier is essential:
// without it the name would resolve to this function itself, which would then call itself without
// end.
long getDomainControllerName(const std::string& domain, std::string* controller) {
  return emulated::getDomainControllerName(domain, controller);
}

long getUserInfo(const std::string& server, const std::string& userName, UserInfo* info) {
  return emulated::getUserInfo(server, userName, info);
}

long lookupAccountName(const std::string& accountName, Sid* sid, std::string* referencedDomain) {
  return emulated::lookupAccountName(accountName, sid, referencedDomain);
}

long lookupAccountSid(const std::string& sidText, std::string* name) { return emulated::lookupAccountSid(sidText, name); }

long getComputerName(std::string* name) { return emulated::getComputerName(name); }

long getCurrentUserName(std::string* name) { return emulated::getCurrentUserName(name); }

}  // namespace platform
