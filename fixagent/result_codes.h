// The result codes through which every repair step reports.
//
// A code is 16 bits: bits 15 and 14 are its severity, bits 13 to 0 number the outcome. The
// management server reads them from the result file, and the message module holds a text
// for each, so their values never change.
#ifndef QV_FIXAGENT_RESULT_CODES_H_
#define QV_FIXAGENT_RESULT_CODES_H_

#include <cstdint>

namespace fixagent {

using ResultCode = std::uint16_t;

// Severities, the two top bits of a code.
enum Severity : int { kNormal = 0, kMinor = 1, kMajor = 2, kOther = 3 };

// Returns the severity a code carries.
inline int severityOf(ResultCode code) { return code >> 14; }

// Normal outcomes.
inline constexpr ResultCode kAccessListUpdated = 0x0001;
inline constexpr ResultCode kReadOnlyCommunityAdded = 0x0002;
inline constexpr ResultCode kReadWriteCommunityAdded = 0x0003;
inline constexpr ResultCode kPermittedManagerSet = 0x0004;
inline constexpr ResultCode kTrapDestinationAdded = 0x0005;
inline constexpr ResultCode kWebAgentCertificateInstalled = 0x0006;
inline constexpr ResultCode kHomePageCertificateInstalled = 0x0007;
inline constexpr ResultCode kAgentServicesRestarted = 0x0008;
inline constexpr ResultCode kNothingToReport = 0x0010;
inline constexpr ResultCode kPasswordEntryWritten = 0x0011;
inline constexpr ResultCode kHostBasedAuthenticationOff = 0x0012;
inline constexpr ResultCode kHostBasedAuthenticationOn = 0x0013;
inline constexpr ResultCode kDuplicatePasswordEntriesRemoved = 0x0014;
inline constexpr ResultCode kHomePermissionsSet = 0x0015;
inline constexpr ResultCode kDomainAccountMadeAdministrator = 0x0017;

// Minor outcomes.
inline constexpr ResultCode kSnmpNotInstalled = 0x4009;
inline constexpr ResultCode kCommunityHasOtherRights = 0x400A;
inline constexpr ResultCode kReadWriteCommunityNotWritten = 0x400B;
inline constexpr ResultCode kRandomCommunityNotFormed = 0x400C;
inline constexpr ResultCode kStorageServiceRunning = 0x400D;
inline constexpr ResultCode kNoAgentFound = 0x400E;

// Major outcomes.
inline constexpr ResultCode kWindowsTooOld = 0x800F;
inline constexpr ResultCode kNoAdministratorRights = 0x8010;
inline constexpr ResultCode kInputMissing = 0x8011;
inline constexpr ResultCode kAgentConfigurationNotWritten = 0x8012;
inline constexpr ResultCode kNoMemoryForTrustRepair = 0x8013;
inline constexpr ResultCode kAccessListNotUpdated = 0x8014;
inline constexpr ResultCode kReadOnlyCommunityNotAdded = 0x8015;
inline constexpr ResultCode kPermittedManagerNotAdded = 0x8016;
inline constexpr ResultCode kTrapDestinationNotAdded = 0x8017;
inline constexpr ResultCode kCertificateNotCopied = 0x8018;
inline constexpr ResultCode kCertificatePathTooLong = 0x8019;
inline constexpr ResultCode kAgentServicesNotStopped = 0x801A;
inline constexpr ResultCode kInstallationInProgress = 0x802C;
inline constexpr ResultCode kCygwinHomeMountMissing = 0x802D;
inline constexpr ResultCode kPasswordEntryNotWritten = 0x802F;
inline constexpr ResultCode kSshNotInstalled = 0x8030;
inline constexpr ResultCode kSshConfigurationNotWritten = 0x8031;
inline constexpr ResultCode kHostEquivalenceNotWritten = 0x8032;
inline constexpr ResultCode kKnownHostsNotWritten = 0x8033;
inline constexpr ResultCode kSshNotRestarted = 0x8034;
inline constexpr ResultCode kDomainAccountNotMadeAdministrator = 0x8036;

}  // namespace fixagent

#endif  // QV_FIXAGENT_RESULT_CODES_H_
