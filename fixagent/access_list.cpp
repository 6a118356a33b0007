/*
 * Builds and patches the binary account list in memory at fixed byte offsets. The repair reads the
 * whole file, or starts from the default image, overwrites the administrator's two hash fields and
 * replaces the file whole. Only after that replacement succeeds is the restart flag set for the
 * later restart step.
 */
#include "fixagent/access_list.h"

#include "fixagent/agent_detection.h"
#include "fixagent/system_drive.h"
#include "platform/windows_files.h"

namespace fixagent {
namespace {

constexpr const char* kHeader = "Quinta-WBEM-AclFile, 1.1";
// The 24 characters of kHeader and their NUL.
constexpr size_t kHeaderSize = 25;
constexpr size_t kRecordSize = 266;
constexpr size_t kAccountNameOffset = 8;
constexpr size_t kSecondNameOffset = 72;
constexpr size_t kVerifyHashOffset = 233;
constexpr size_t kHashSize = 33;

constexpr const char* kDefaultAccounts[] = {"anonymous", "login in progress...", "administrator", "operator", "user"};

// Writes text and its NUL at offset.
void put(std::string* bytes, size_t offset, const std::string& text) {
  // Replaces as many bytes as it writes, so the list keeps its size and later offsets stay valid
  // as long as the field lies inside it.
  bytes->replace(offset, text.size() + 1, text + '\0');
}

}  // namespace

std::string defaultAccessList(const AgentConfiguration& configuration) {
  std::string list(kAccessListDefaultSize, '\0');
  put(&list, 0, kHeader);
  for (size_t i = 0; i < std::size(kDefaultAccounts); ++i) {
    // Record 2, for example, starts at 25 + 2 * 266 = 557, which puts its verification hash at 557
    // + 233 = 790.
    const size_t record = kHeaderSize + i * kRecordSize;
    // Low byte first: 266 is 0x010A, stored as 0A 01.
    list[record] = static_cast<char>(kRecordSize & 0xff);
    list[record + 1] = static_cast<char>(kRecordSize >> 8);
    put(&list, record + kAccountNameOffset, kDefaultAccounts[i]);
    put(&list, record + kSecondNameOffset, kDefaultAccounts[i]);
  }
  put(&list, kHeaderSize + kVerifyHashOffset, configuration.anonymousVerifyHash);
  put(&list, kHeaderSize + kRecordSize + kVerifyHashOffset, configuration.loginVerifyHash);
  return list;
}

bool repairAccessList(const RepairSettings& settings, const AgentConfiguration& configuration, int* agentFlags,
                      RepairResults* results) {
  // With its NUL, a hash of 32 characters exactly fills the 33-byte field; a longer one would run
  // into the next.
  if (settings.passwordHash.size() != 32 || settings.verifyHash.size() != 32) return false;
  const std::string file = systemDrive() + kAccessListFile;
  std::string list;
  long status = platform::readWholeFile(file, &list);
  // Other read errors keep their status and end in the refusal below, so an unreadable list is not
  // replaced by the default one.
  if (status == platform::kErrorFileNotFound || (status == platform::kErrorSuccess && list.empty())) {
    list = defaultAccessList(configuration);
    status = platform::kErrorSuccess;
  }
  // A file too short to hold the administrator's record is no access list this repair
  // knows; writing the hashes past its end would report an update that never happened.
  if (status != platform::kErrorSuccess || list.size() < kAdministratorVerifyHashOffset + kHashSize) {
    results->addResult(kAccessListNotUpdated);
    return false;
  }
  put(&list, kAdministratorPasswordHashOffset, settings.passwordHash);
  put(&list, kAdministratorVerifyHashOffset, settings.verifyHash);
  if (platform::replaceFileContent(file, list) != platform::kErrorSuccess) {
    results->addResult(kAccessListNotUpdated);
    return false;
  }
  *agentFlags |= kRestartWeb;
  results->addResult(kAccessListUpdated);
  return true;
}

}  // namespace fixagent
