#include "platform/accounts_emulated.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/reg_file.h"
#include "platform/registry.h"

namespace platform::emulated {
namespace {

constexpr const char* kEmulationKey = "SOFTWARE\\QvEmulation";
constexpr const char* kLocalAccountsKey = "SOFTWARE\\QvEmulation\\LocalAccounts";
constexpr const char* kDomainsKey = "SOFTWARE\\QvEmulation\\Domains";
constexpr const char* kWellKnownAccountsKey = "SOFTWARE\\QvEmulation\\WellKnownAccounts";
constexpr const char* kComputerNameKey = "SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName";

// Windows gives a new user this primary group ("Domain Users", "None" on a workstation).
constexpr std::uint32_t kDefaultPrimaryGroup = 513;

// One account database: the local machine's or a domain's.
struct Database {
  std::string key;   // its key below HKEY_LOCAL_MACHINE
  std::string name;  // the computer's or the domain's name, as spelled
};

long openKey(const std::string& path, std::unique_ptr<RegistryKey>* key) {
  return RegistryKey::open(RegistryRoot::kLocalMachine, path, key);
}

// Reads a string value. Returns kErrorSuccess, kErrorFileNotFound when there is none, or
// kErrorBadDb when the value is of another type.
long readText(const RegistryKey& key, const std::string& name, std::string* text) {
  RegistryValue value;
  long status = key.queryValue(name, &value);
  if (status != kErrorSuccess) return status;
  if (value.type != kRegSz && value.type != kRegExpandSz) return kErrorBadDb;
  *text = registryText(value);
  return kErrorSuccess;
}

// Reads a REG_DWORD value, with the same answers as readText.
long readDword(const RegistryKey& key, const std::string& name, std::uint32_t* number) {
  RegistryValue value;
  long status = key.queryValue(name, &value);
  if (status != kErrorSuccess) return status;
  if (value.type != kRegDword || value.data.size() != 4) return kErrorBadDb;
  std::uint32_t result = 0;
  for (int i = 3; i >= 0; --i) result = (result << 8) | static_cast<unsigned char>(value.data[static_cast<size_t>(i)]);
  *number = result;
  return kErrorSuccess;
}

// Reads an optional status knob of a database key: 0 when the value is absent.
long readStatusKnob(const RegistryKey& key, const std::string& name, long* knob) {
  std::uint32_t number = 0;
  long status = readDword(key, name, &number);
  if (status == kErrorFileNotFound) {
    number = 0;
  } else if (status != kErrorSuccess) {
    return status;
  }
  *knob = static_cast<long>(number);
  return kErrorSuccess;
}

// Stores the names of the subkeys of path, as spelled; none when there is no such key.
// Returns kErrorSuccess or the registry's failure.
long subKeyNames(const std::string& path, std::vector<std::string>* names) {
  names->clear();
  std::unique_ptr<RegistryKey> key;
  long status = openKey(path, &key);
  if (status == kErrorFileNotFound) return kErrorSuccess;
  if (status != kErrorSuccess) return status;
  std::string name;
  for (unsigned i = 0; key->enumSubKey(i, &name) == kErrorSuccess; ++i) names->push_back(name);
  return kErrorSuccess;
}

// Finds the subkey of path named name (without regard to case) and stores its spelling.
// Returns kErrorSuccess, kErrorFileNotFound, or the registry's failure.
long findSubKey(const std::string& path, const std::string& name, std::string* spelled) {
  std::vector<std::string> names;
  long status = subKeyNames(path, &names);
  if (status != kErrorSuccess) return status;
  for (const std::string& candidate : names) {
    if (equalsIgnoringCase(candidate, name)) {
      *spelled = candidate;
      return kErrorSuccess;
    }
  }
  return kErrorFileNotFound;
}

// The computer's name, empty when the registry does not say.
long computerName(std::string* name) {
  name->clear();
  std::unique_ptr<RegistryKey> key;
  long status = openKey(kComputerNameKey, &key);
  if (status == kErrorFileNotFound) return kErrorSuccess;
  if (status != kErrorSuccess) return status;
  status = readText(*key, "ComputerName", name);
  return status == kErrorFileNotFound ? kErrorSuccess : status;
}

long localDatabase(Database* database) {
  database->key = kLocalAccountsKey;
  return computerName(&database->name);
}

// The local database followed by each domain's, in the order the registry lists them.
long allDatabases(std::vector<Database>* databases) {
  Database local;
  long status = localDatabase(&local);
  if (status != kErrorSuccess) return status;
  databases->assign(1, local);
  std::vector<std::string> domains;
  status = subKeyNames(kDomainsKey, &domains);
  if (status != kErrorSuccess) return status;
  for (const std::string& domain : domains) {
    databases->push_back({std::string(kDomainsKey) + "\\" + domain, domain});
  }
  return kErrorSuccess;
}

std::string withoutLeadingBackslashes(const std::string& name) {
  size_t start = name.find_first_not_of('\\');
  return start == std::string::npos ? std::string() : name.substr(start);
}

// Whether a domain name has a form Windows accepts: not empty, no longer than a DNS name,
// and none of the characters that names of computers and domains may not hold.
bool validDomainName(const std::string& name) {
  if (name.empty() || name.size() > 255) return false;
  for (unsigned char c : name) {
    if (c < 0x20 || std::strchr("\\/:*?\"<>|", c) != nullptr) return false;
  }
  return true;
}

// Parses digits in base 10 or 16 into a number no greater than limit.
std::optional<std::uint64_t> parseNumber(const std::string& digits, int base, std::uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int lower = std::tolower(static_cast<unsigned char>(c));
    int digit;
    if (lower >= '0' && lower <= '9') {
      digit = lower - '0';
    } else if (base == 16 && lower >= 'a' && lower <= 'f') {
      digit = lower - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    if (value > limit) return std::nullopt;
  }
  return value;
}

// Parses SID text "S-1-<authority>-<sub>-<sub>...", the authority in decimal or, as Windows
// writes authorities of 2^32 and more, in hexadecimal after "0x".
std::optional<Sid> parseSid(const std::string& text) {
  if (text.size() < 2 || (text[0] != 'S' && text[0] != 's') || text[1] != '-') return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 2;
  while (true) {
    const size_t dash = text.find('-', start);
    parts.push_back(text.substr(start, dash - start));
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  if (parts.size() < 2 || parts.size() - 2 > kSidMaxSubAuthorities) return std::nullopt;

  Sid sid;
  const std::optional<std::uint64_t> revision = parseNumber(parts[0], 10, 0xff);
  if (!revision) return std::nullopt;
  sid.revision = static_cast<std::uint8_t>(*revision);
  const std::string& authorityText = parts[1];
  const bool hex = authorityText.size() > 2 && authorityText[0] == '0' && (authorityText[1] | 0x20) == 'x';
  const std::optional<std::uint64_t> authority =
      parseNumber(hex ? authorityText.substr(2) : authorityText, hex ? 16 : 10, 0xffffffffffffULL);
  if (!authority) return std::nullopt;
  for (size_t i = 0; i < 6; ++i) sid.identifierAuthority[i] = static_cast<std::uint8_t>(*authority >> (8 * (5 - i)));
  for (size_t i = 2; i < parts.size(); ++i) {
    const std::optional<std::uint64_t> sub = parseNumber(parts[i], 10, 0xffffffffULL);
    if (!sub) return std::nullopt;
    sid.subAuthorities.push_back(static_cast<std::uint32_t>(*sub));
  }
  return sid;
}

// Maps the account at userKey, a key of database, to its SID.
long mapAccount(const Database& database, const std::string& userKey, Sid* sid, std::string* referencedDomain) {
  std::unique_ptr<RegistryKey> databaseKey;
  long status = openKey(database.key, &databaseKey);
  if (status != kErrorSuccess) return status;
  long knob = 0;
  status = readStatusKnob(*databaseKey, "LookupStatus", &knob);
  if (status != kErrorSuccess) return status;
  if (knob != kErrorSuccess) return knob;
  std::string sidText;
  status = readText(*databaseKey, "Sid", &sidText);
  // The machine cannot name an account of a domain whose identity it does not know.
  if (status == kErrorFileNotFound) return kErrorNoneMapped;
  if (status != kErrorSuccess) return status;
  std::optional<Sid> domainSid = parseSid(sidText);
  if (!domainSid || domainSid->subAuthorities.size() >= kSidMaxSubAuthorities) return kErrorBadDb;

  std::unique_ptr<RegistryKey> user;
  status = openKey(userKey, &user);
  if (status != kErrorSuccess) return status;
  std::uint32_t rid = 0;
  status = readDword(*user, "Rid", &rid);
  if (status != kErrorSuccess) return kErrorBadDb;
  domainSid->subAuthorities.push_back(rid);
  *sid = *domainSid;
  *referencedDomain = database.name;
  return kErrorSuccess;
}

// Whether a user name can name a key of its own (a backslash would reach further down).
bool plainUserName(const std::string& name) { return !name.empty() && name.find('\\') == std::string::npos; }

}  // namespace

long getComputerName(std::string* name) {
  std::string found;
  long status = computerName(&found);
  if (status != kErrorSuccess) return status;
  if (found.empty()) return kErrorFileNotFound;
  *name = std::move(found);
  return kErrorSuccess;
}

long getDomainControllerName(const std::string& domain, std::string* controller) {
  if (!validDomainName(domain)) return kErrorInvalidName;
  std::unique_ptr<RegistryKey> key;
  long status = openKey(std::string(kDomainsKey) + "\\" + domain, &key);
  if (status == kErrorFileNotFound) return kNerrDcNotFound;
  if (status != kErrorSuccess) return status;
  long knob = 0;
  status = readStatusKnob(*key, "ControllerStatus", &knob);
  if (status != kErrorSuccess) return status;
  if (knob != kErrorSuccess) return knob;
  std::string name;
  status = readText(*key, "Controller", &name);
  if (status == kErrorFileNotFound || withoutLeadingBackslashes(name).empty()) return kNerrDcNotFound;
  if (status != kErrorSuccess) return status;
  *controller = "\\\\" + withoutLeadingBackslashes(name);
  return kErrorSuccess;
}

long getUserInfo(const std::string& server, const std::string& userName, UserInfo* info) {
  Database database;
  long status = localDatabase(&database);
  if (status != kErrorSuccess) return status;
  const std::string serverName = withoutLeadingBackslashes(server);
  if (!serverName.empty() && !equalsIgnoringCase(serverName, database.name)) {
    // A domain's database is asked through its controller.
    std::vector<Database> databases;
    status = allDatabases(&databases);
    if (status != kErrorSuccess) return status;
    bool found = false;
    for (size_t i = 1; i < databases.size() && !found; ++i) {
      std::unique_ptr<RegistryKey> key;
      status = openKey(databases[i].key, &key);
      if (status != kErrorSuccess) return status;
      std::string controller;
      if (readText(*key, "Controller", &controller) == kErrorSuccess &&
          equalsIgnoringCase(withoutLeadingBackslashes(controller), serverName)) {
        database = databases[i];
        found = true;
      }
    }
    if (!found) return kErrorBadNetPath;
  }

  std::unique_ptr<RegistryKey> databaseKey;
  status = openKey(database.key, &databaseKey);
  if (status == kErrorFileNotFound) return kNerrUserNotFound;
  if (status != kErrorSuccess) return status;
  long knob = 0;
  status = readStatusKnob(*databaseKey, "UserInfoStatus", &knob);
  if (status != kErrorSuccess) return status;
  if (knob != kErrorSuccess) return knob;

  if (!plainUserName(userName)) return kNerrUserNotFound;
  const std::string users = database.key + "\\Users";
  UserInfo result;
  status = findSubKey(users, userName, &result.name);
  if (status == kErrorFileNotFound) return kNerrUserNotFound;
  if (status != kErrorSuccess) return status;
  std::unique_ptr<RegistryKey> user;
  status = openKey(users + "\\" + result.name, &user);
  if (status != kErrorSuccess) return status;
  if (readDword(*user, "Rid", &result.userId) != kErrorSuccess) return kErrorBadDb;
  status = readDword(*user, "PrimaryGroup", &result.primaryGroupId);
  if (status == kErrorFileNotFound) result.primaryGroupId = kDefaultPrimaryGroup;
  else if (status != kErrorSuccess) return status;
  status = readText(*user, "FullName", &result.fullName);
  if (status != kErrorSuccess && status != kErrorFileNotFound) return status;
  *info = std::move(result);
  return kErrorSuccess;
}

long lookupAccountName(const std::string& accountName, Sid* sid, std::string* referencedDomain) {
  std::vector<Database> databases;
  long status = allDatabases(&databases);
  if (status != kErrorSuccess) return status;
  std::string userName = accountName;
  const size_t backslash = accountName.find('\\');
  if (backslash != std::string::npos) {
    // A qualified name is looked for in the database it names, and only there.
    const std::string domain = accountName.substr(0, backslash);
    userName = accountName.substr(backslash + 1);
    std::erase_if(databases,
                  [&](const Database& d) { return d.name.empty() || !equalsIgnoringCase(d.name, domain); });
  }
  if (!plainUserName(userName)) return kErrorNoneMapped;
  // A bare name is the local account of that name if there is one, else the first domain's.
  for (const Database& database : databases) {
    const std::string users = database.key + "\\Users";
    std::string spelled;
    status = findSubKey(users, userName, &spelled);
    if (status == kErrorFileNotFound) continue;
    if (status != kErrorSuccess) return status;
    return mapAccount(database, users + "\\" + spelled, sid, referencedDomain);
  }
  return kErrorNoneMapped;
}

long lookupAccountSid(const std::string& sidText, std::string* name) {
  // Well-known SIDs carry the names an English Windows gives them, unless the emulation
  // key names them otherwise; an empty name there means the lookup fails.
  static const std::pair<const char*, const char*> kWellKnownNames[] = {
      {"S-1-5-32-544", "Administrators"},
      {"S-1-5-18", "SYSTEM"},
  };
  std::unique_ptr<RegistryKey> key;
  long status = openKey(kWellKnownAccountsKey, &key);
  if (status == kErrorSuccess) {
    std::string configured;
    status = readText(*key, sidText, &configured);
    if (status == kErrorSuccess) {
      if (configured.empty()) return kErrorNoneMapped;
      *name = configured;
      return kErrorSuccess;
    }
  }
  if (status != kErrorFileNotFound) return status;
  for (const auto& [sid, wellKnownName] : kWellKnownNames) {
    if (equalsIgnoringCase(sid, sidText)) {
      *name = wellKnownName;
      return kErrorSuccess;
    }
  }
  return kErrorNoneMapped;
}

long getCurrentUserName(std::string* name) {
  std::unique_ptr<RegistryKey> key;
  long status = openKey(kEmulationKey, &key);
  if (status != kErrorSuccess) return status;
  return readText(*key, "CurrentUser", name);
}

}  // namespace platform::emulated
