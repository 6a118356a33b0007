/*
 * Turns the raw text of the input file into a RepairSettings record. readRepairSettings first cuts
 * the text to the part that counts, then calls extractInto for each value or alternative; that
 * leaves the search to extractElement and writes a field only on success, so a missing value keeps
 * the field's default. Where several spellings compete, the order of the calls decides which one
 * wins, not their order in the text.
 */
#include "fixagent/repair_settings.h"

namespace fixagent {
namespace {

// The host-list qualifiers in the order they are tried, with the SNMP mode each gives.
struct HostsQualifier {
  const char* qualifier;
  int mode;
};
constexpr HostsQualifier kHostsQualifiers[] = {
    {"hostnames use=\"both\"", kSnmpTrapDestination | kSnmpPermittedManager},
    {"hostnames use=\"hostonly\"", kSnmpTrapDestination | kSnmpPermittedManager},
    {"hostnames use=\"readonly\"", kSnmpPermittedManager},
};

// The low four bits of 'A' (0x41) and 'a' (0x61) are both 1, so adding 9 gives 10 for either case.
// Nothing limits the result to 15: 'z' (0x7a) gives 10 + 9 = 19.
int halfByteValue(char c) { return c >= '0' && c <= '9' ? c - '0' : (c & 0x0f) + 9; }

// Stores the value in *field when one is found; returns whether it was.
bool extractInto(const std::string& text, const char* name, const std::optional<std::string>& qualifier,
                 size_t capacity, std::string* field) {
  std::optional<std::string> value = extractElement(text, name, qualifier, capacity);
  if (!value) return false;
  *field = std::move(*value);
  return true;
}

}  // namespace

// The modes need no test of their own: snmpMode is set only together with snmpHosts, and sshMode
// only with sshNames.
bool RepairSettings::anyFound() const {
  return !certificateName.empty() || !snmpHosts.empty() || !community.empty() || !passwordHash.empty() ||
         !verifyHash.empty() || !sshHostNames.empty();
}

std::optional<std::string> extractElement(const std::string& text, const std::string& name,
                                          const std::optional<std::string>& qualifier, size_t capacity) {
  size_t point = text.find(name);
  // This search is not bounded by the element in which name was found, so the qualifier may match
  // in a later one.
  if (point != std::string::npos && qualifier) point = text.find(*qualifier, point);
  if (point == std::string::npos) return std::nullopt;
  const size_t open = text.find('>', point);
  const size_t close = text.find("</", point);
  // A "</" before the ">" gives no value, never one of negative length.
  if (open == std::string::npos || close == std::string::npos || close <= open) return std::nullopt;
  // In "<a>x</a>" open is 2 and close is 4, so one character is taken from position 3.
  std::string value = text.substr(open + 1, close - open - 1);
  if (value.empty() || value.size() >= capacity) return std::nullopt;
  return value;
}

std::string decodeCommunity(const std::string& encoded) {
  std::string decoded;
  for (size_t i = 0; i < encoded.size(); ++i) {
    char c = encoded[i];
    // A "$" without two characters after it stays as it is.
    if (c == '$' && encoded.size() - i >= 3) {
      // "$6C" gives (6 << 4) + 12 = 108, the letter l. The cast drops what a first half above 15
      // carries past eight bits.
      c = static_cast<char>((halfByteValue(encoded[i + 1]) << 4) + halfByteValue(encoded[i + 2]));
      i += 2;
      // The community is a C string: a decoded NUL ends it.
      if (c == '\0') break;
    } else if (c == '+') {
      // Only a literal "+" gets here; one decoded from "$2B" is stored as it is.
      c = ' ';
    }
    decoded.push_back(c);
  }
  return decoded;
}

RepairSettings readRepairSettings(const std::string& input) {
  std::string text = input.substr(0, kInputReadLimit);
  // Without a NUL, find returns npos and substr keeps the whole text.
  text = text.substr(0, text.find('\0'));

  RepairSettings settings;
  extractInto(text, "cert-cn", std::nullopt, kCertificateNameCapacity, &settings.certificateName);
  for (const HostsQualifier& hosts : kHostsQualifiers) {
    if (extractInto(text, "snmp", hosts.qualifier, kSnmpHostsCapacity, &settings.snmpHosts)) {
      settings.snmpMode = hosts.mode;
      // Stopping at the first hit keeps a later qualifier from overwriting hosts and mode.
      break;
    }
  }
  if (extractInto(text, "snmp", "community-string type=\"read\"", kCommunityCapacity, &settings.community)) {
    // The capacity was checked on the encoded text; decoding never makes it longer.
    settings.community = decodeCommunity(settings.community);
  }
  extractInto(text, "admin", "password-hash", kHashCapacity, &settings.passwordHash);
  extractInto(text, "admin", "verify-hash", kHashCapacity, &settings.verifyHash);
  // The type is part of the name here, so "ssh-hostnames" cannot match by mistake.
  if (extractInto(text, "ssh type=\"host\"", std::nullopt, kSshNamesCapacity, &settings.sshNames)) {
    settings.sshMode = kSshHostMode;
  } else if (extractInto(text, "ssh type=\"user\"", std::nullopt, kSshNamesCapacity, &settings.sshNames)) {
    settings.sshMode = kSshUserMode;
  }
  extractInto(text, "ssh-hostnames", std::nullopt, kSshHostNamesCapacity, &settings.sshHostNames);
  return settings;
}

}  // namespace fixagent
