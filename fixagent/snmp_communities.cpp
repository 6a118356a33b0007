// The community step: the read community from the input, and one read-write community
// with a random name, so that nobody can guess a community that may change settings.
#include <memory>

#include "fixagent/snmp_steps.h"
#include "platform/guid.h"
#include "platform/reg_file.h"  // equalsIgnoringCase
#include "platform/registry_names.h"

namespace fixagent {

void addCommunities(const std::string& community, RepairResults* results) {
  std::unique_ptr<platform::RegistryKey> key;
  const long opened = platform::RegistryKey::open(platform::RegistryRoot::kLocalMachine, kValidCommunitiesKey,
                                                  platform::kKeyRead | platform::kKeySetValue |
                                                      platform::kKeyCreateSubKey,
                                                  &key);
  if (opened != platform::kErrorSuccess) {
    // Neither community can be looked for, nor written.
    if (!keyIsMissing(opened)) {
      results->addResult(kReadOnlyCommunityNotAdded);
      results->addResult(kReadWriteCommunityNotWritten);
    }
    return;
  }
  // The community as the registry enumerates it once written: a byte that is not UTF-8 comes
  // back from the emulated machine's registry as its Latin-1 character, and a second run must
  // find the community the first one added.
  const std::string stored = platform::storedRegistryName(community);
  bool present = false;
  bool clashes = false;
  bool readWriteExists = false;
  std::string name;
  platform::RegistryValue value;
  for (unsigned index = 0; key->enumValue(index, &name, &value) == platform::kErrorSuccess; ++index) {
    const std::optional<std::uint32_t> rights = valueNumber(value);
    if (name == stored) {
      present = true;
      if (rights != kCommunityReadOnly) results->addResult(kCommunityHasOtherRights);
    } else if (platform::equalsIgnoringCase(name, stored)) {
      // Communities differ by letter case, value names do not: writing this one would
      // change the rights of the other.
      clashes = true;
    }
    if (rights == kCommunityReadWrite) readWriteExists = true;
  }

  if (!present) {
    const bool added = !clashes && key->setValue(community, platform::registryDword(kCommunityReadOnly)) ==
                                       platform::kErrorSuccess;
    results->addResult(added ? kReadOnlyCommunityAdded : kReadOnlyCommunityNotAdded);
  }
  if (!readWriteExists) {
    platform::Guid guid;
    if (platform::createGuid(&guid) != platform::kErrorSuccess) return;
    // Forming the text cannot fail here, so kRandomCommunityNotFormed is never recorded.
    const std::string randomCommunity = platform::guidText(guid);
    // The name is a secret of the machine: it is recorded nowhere else.
    results->addResult(key->setValue(randomCommunity, platform::registryDword(kCommunityReadWrite)) ==
                               platform::kErrorSuccess
                           ? kReadWriteCommunityAdded
                           : kReadWriteCommunityNotWritten);
  }
}

}  // namespace fixagent
