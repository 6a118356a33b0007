// On Windows the account database is the machine's own (NetUserGetInfo, LookupAccountNameA
// and their kin), unless the programs work on the emulated machine (emulated_machine.h):
// then it is the emulated machine's, as on POSIX. Win32 and network-management errors are
// the interface's status codes, so they pass through.
//
// The network-management functions speak UTF-16 only; names cross to and from them in the
// ANSI code page, which is what the narrow-character account functions use too.
#include <windows.h>
// After windows.h, which they need.
#include <lm.h>
#include <sddl.h>

#include <algorithm>
#include <vector>

#include "platform/accounts.h"
#include "platform/accounts_emulated.h"
#include "platform/emulated_machine.h"

namespace platform {
namespace {

std::wstring wideOf(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string narrowOf(const wchar_t* wide) {
  if (wide == nullptr || *wide == L'\0') return std::string();
  const int length = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, -1, text.data(), length, nullptr, nullptr);
  text.resize(text.empty() ? 0 : text.size() - 1);  // the count included the terminator
  return text;
}

// A buffer the network-management functions allocated, freed when it goes.
struct NetBuffer {
  BYTE* bytes = nullptr;
  ~NetBuffer() {
    if (bytes != nullptr) NetApiBufferFree(bytes);
  }
};

Sid sidOf(PSID psid) {
  const SID* sid = static_cast<const SID*>(psid);
  Sid result;
  result.revision = sid->Revision;
  for (size_t i = 0; i < 6; ++i) result.identifierAuthority[i] = sid->IdentifierAuthority.Value[i];
  for (BYTE i = 0; i < sid->SubAuthorityCount; ++i) result.subAuthorities.push_back(sid->SubAuthority[i]);
  return result;
}

// The text in a buffer the lookup functions filled: up to its terminator, since what they
// report as its length on success includes the terminator on some hosts and not on others.
std::string textOf(const std::string& buffer) { return buffer.substr(0, buffer.find('\0')); }

long lastError() { return static_cast<long>(GetLastError()); }

}  // namespace

long getDomainControllerName(const std::string& domain, std::string* controller) {
  if (usesEmulatedMachine()) return emulated::getDomainControllerName(domain, controller);
  const std::wstring wideDomain = wideOf(domain);
  NetBuffer name;
  const NET_API_STATUS status = NetGetDCName(nullptr, wideDomain.c_str(), &name.bytes);
  if (status != NERR_Success) return static_cast<long>(status);
  *controller = narrowOf(reinterpret_cast<const wchar_t*>(name.bytes));
  return kErrorSuccess;
}

long getUserInfo(const std::string& server, const std::string& userName, UserInfo* info) {
  if (usesEmulatedMachine()) return emulated::getUserInfo(server, userName, info);
  const std::wstring wideServer = wideOf(server);
  const std::wstring wideUser = wideOf(userName);
  NetBuffer buffer;
  const NET_API_STATUS status =
      NetUserGetInfo(server.empty() ? nullptr : wideServer.c_str(), wideUser.c_str(), 3, &buffer.bytes);
  if (status != NERR_Success) return static_cast<long>(status);
  const USER_INFO_3* user = reinterpret_cast<const USER_INFO_3*>(buffer.bytes);
  info->name = narrowOf(user->usri3_name);
  info->userId = user->usri3_user_id;
  info->primaryGroupId = user->usri3_primary_group_id;
  info->fullName = narrowOf(user->usri3_full_name);
  return kErrorSuccess;
}

long lookupAccountName(const std::string& accountName, Sid* sid, std::string* referencedDomain) {
  if (usesEmulatedMachine()) return emulated::lookupAccountName(accountName, sid, referencedDomain);
  // SECURITY_MAX_SID_SIZE bytes hold any SID; the domain's name grows as the call asks.
  std::vector<BYTE> sidBytes(SECURITY_MAX_SID_SIZE);
  std::string domain(256, '\0');
  while (true) {
    DWORD sidSize = static_cast<DWORD>(sidBytes.size());
    DWORD domainSize = static_cast<DWORD>(domain.size());
    SID_NAME_USE use;
    if (LookupAccountNameA(nullptr, accountName.c_str(), sidBytes.data(), &sidSize, domain.data(), &domainSize,
                           &use)) {
      *sid = sidOf(sidBytes.data());
      *referencedDomain = textOf(domain);
      return kErrorSuccess;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER || (sidSize <= sidBytes.size() && domainSize <= domain.size())) {
      return static_cast<long>(error);
    }
    sidBytes.resize(std::max<size_t>(sidSize, sidBytes.size()));
    domain.resize(std::max<size_t>(domainSize, domain.size()));
  }
}

long lookupAccountSid(const std::string& sidText, std::string* name) {
  if (usesEmulatedMachine()) return emulated::lookupAccountSid(sidText, name);
  PSID sid = nullptr;
  if (!ConvertStringSidToSidA(sidText.c_str(), &sid)) return lastError();
  std::string account(256, '\0');
  std::string domain(256, '\0');
  long status = kErrorSuccess;
  while (true) {
    DWORD accountSize = static_cast<DWORD>(account.size());
    DWORD domainSize = static_cast<DWORD>(domain.size());
    SID_NAME_USE use;
    if (LookupAccountSidA(nullptr, sid, account.data(), &accountSize, domain.data(), &domainSize, &use)) {
      *name = textOf(account);
      break;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER || (accountSize <= account.size() && domainSize <= domain.size())) {
      status = static_cast<long>(error);
      break;
    }
    account.resize(std::max<size_t>(accountSize, account.size()));
    domain.resize(std::max<size_t>(domainSize, domain.size()));
  }
  LocalFree(sid);
  return status;
}

long getComputerName(std::string* name) {
  if (usesEmulatedMachine()) return emulated::getComputerName(name);
  char buffer[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof buffer;
  if (!GetComputerNameA(buffer, &size)) return lastError();
  name->assign(buffer, size);
  return kErrorSuccess;
}

long getCurrentUserName(std::string* name) {
  if (usesEmulatedMachine()) return emulated::getCurrentUserName(name);
  std::string buffer(UNLEN + 1, '\0');
  while (true) {
    DWORD size = static_cast<DWORD>(buffer.size());
    if (GetUserNameA(buffer.data(), &size)) {
      name->assign(buffer.data(), size > 0 ? size - 1 : 0);  // the count includes the terminator
      return kErrorSuccess;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER || size <= buffer.size()) return static_cast<long>(error);
    buffer.resize(size);
  }
}

}  // namespace platform
