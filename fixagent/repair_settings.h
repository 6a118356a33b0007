// The settings the management server gives a run, read from the input file beside the
// program.
//
// The input is not parsed as XML: each value is found by substring search
// (extractElement), as the server has always written the file. Each value has a capacity
// from the original settings record; a value that does not fit counts as absent.
#ifndef QV_FIXAGENT_REPAIR_SETTINGS_H_
#define QV_FIXAGENT_REPAIR_SETTINGS_H_

#include <cstddef>
#include <optional>
#include <string>

namespace fixagent {

// The part of the input file that is read; anything after it is not seen.
inline constexpr size_t kInputReadLimit = 2500;

// Capacities of the settings, terminator included.
inline constexpr size_t kCertificateNameCapacity = 260;
inline constexpr size_t kSnmpHostsCapacity = 640;
inline constexpr size_t kCommunityCapacity = 768;
inline constexpr size_t kHashCapacity = 33;
inline constexpr size_t kSshNamesCapacity = 512;
inline constexpr size_t kSshHostNamesCapacity = 640;

// SNMP mode bits: what the SNMP repair adds for the management hosts.
inline constexpr int kSnmpTrapDestination = 1;
inline constexpr int kSnmpPermittedManager = 2;

// SSH modes.
inline constexpr int kSshNone = 0;
inline constexpr int kSshUserMode = 1;
inline constexpr int kSshHostMode = 2;

struct RepairSettings {
  std::string certificateName;       // "cert-cn": names the installed certificate file
  std::string snmpHosts;             // comma-separated management host names
  int snmpMode = 0;                  // kSnmp* bits; 0 without hosts
  std::string community;             // the read community, decoded
  std::string passwordHash;          // the administrator's hashes, 32 hex digits each
  std::string verifyHash;
  int sshMode = kSshNone;
  std::string sshNames;              // one or two account names, comma-separated
  std::string sshHostNames;          // comma-separated, for host-based SSH

  // Returns whether the input named anything to repair (the SSH names alone do not count).
  bool anyFound() const;
};

// Finds a value in text: the first occurrence of name; with a qualifier, the first
// occurrence of it from there; the value lies between the first ">" and the first "</"
// from that point. Returns nothing when a search fails, or the value is empty or does
// not fit in capacity bytes with its terminator.
std::optional<std::string> extractElement(const std::string& text, const std::string& name,
                                          const std::optional<std::string>& qualifier, size_t capacity);

// Decodes a community as the server escapes it: "$" and two characters become one byte
// (the first character its high half, the second its low half; a digit counts its value,
// any other character its low four bits plus 9), "+" becomes a space. The text ends at a
// decoded NUL byte.
std::string decodeCommunity(const std::string& encoded);

// Reads the settings from the input file's text (only its first kInputReadLimit bytes,
// and those up to a NUL byte, are seen).
RepairSettings readRepairSettings(const std::string& input);

}  // namespace fixagent

#endif  // QV_FIXAGENT_REPAIR_SETTINGS_H_
