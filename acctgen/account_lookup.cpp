#include "acctgen/account_lookup.h"

#include <optional>

#include "platform/system_messages.h"

namespace acctgen {
namespace {

// The number acctgen's warnings carry.
constexpr int kLookupWarning = 301;

// Prints why the name lookup failed, in the system's words when it has some.
void warnLookupFailed(long status, const std::string& user, std::ostream& err) {
  const unsigned long code = static_cast<unsigned long>(status);
  err << "acctgen (" << kLookupWarning << "): ";
  if (std::optional<std::string> text = platform::systemErrorText(code)) {
    err << "[" << code << "] " << *text;
  } else {
    err << "error " << code;
  }
  err << " (" << user << ")\n";
}

std::string domainFailure(const std::string& domain) {
  return "Could not find domain controller for domain :" + domain + ". \n";
}

}  // namespace

bool lookUpAccount(const std::string& user, const std::string& domain, Account* account, std::ostream& err) {
  std::string server;  // empty: the local machine
  std::uint32_t gidOffset = 0;
  account->accountName = user;
  if (!domain.empty()) {
    const long status = platform::getDomainControllerName(domain, &server);
    if (status == platform::kErrorInvalidName) {
      err << "Domainname: " << domain << " is invalid\n";
      return false;
    }
    if (status == platform::kNerrDcNotFound) {
      err << "Could not find the domain controller for the domain.\n";
      return false;
    }
    // Without a controller there is nobody to ask: asking the local machine instead would
    // give a local account of that name the domain's offset and the domain's name.
    if (status != platform::kErrorSuccess) {
      err << domainFailure(domain);
      return false;
    }
    gidOffset = kDomainGidOffset;
    account->accountName = domain + "\\" + user;
  }

  platform::UserInfo info;
  const long status = platform::getUserInfo(server, user, &info);
  if (status == platform::kErrorAccessDenied) {
    err << "The user does not have access to the requested information.\n";
    return false;
  }
  if (status == platform::kNerrUserNotFound) {
    err << "The username could not be found.\n";
    return false;
  }
  if (status != platform::kErrorSuccess) {
    err << domainFailure(domain);
    return false;
  }
  account->windowsUser = info.name;
  account->uid = info.userId;
  account->gid = info.primaryGroupId + gidOffset;
  account->fullName = info.fullName;

  platform::Sid sid;
  std::string referencedDomain;
  const long lookup = platform::lookupAccountName(account->accountName, &sid, &referencedDomain);
  if (lookup == platform::kErrorSuccess) {
    account->sid = sid;
    account->referencedDomain = referencedDomain;
  } else {
    warnLookupFailed(lookup, account->windowsUser, err);
  }
  return true;
}

}  // namespace acctgen
