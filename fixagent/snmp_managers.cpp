// The permitted-manager step: the management server may query the SNMP service.
#include <memory>

#include "fixagent/snmp_steps.h"
#include "platform/reg_file.h"  // equalsIgnoringCase

namespace fixagent {

// The loop compares the stored host data and passes no place for the value names, as hosts may sit
// under any number. Its count then serves twice: zero means nothing is written, otherwise count +
// 1 is the first number tried for the new value.
void addPermittedManager(const std::string& host, RepairResults* results) {
  std::unique_ptr<platform::RegistryKey> key;
  const long opened = platform::RegistryKey::open(platform::RegistryRoot::kLocalMachine, kPermittedManagersKey,
                                                  platform::kKeyRead | platform::kKeySetValue |
                                                      platform::kKeyCreateSubKey,
                                                  &key);
  if (opened != platform::kErrorSuccess) {
    if (!keyIsMissing(opened)) results->addResult(kPermittedManagerNotAdded);
    return;
  }
  platform::RegistryValue value;
  long status;
  unsigned count = 0;
  for (; (status = key->enumValue(count, nullptr, &value)) == platform::kErrorSuccess; ++count) {
    if (platform::equalsIgnoringCase(platform::registryText(value), host)) {
      if (count > 0) results->addResult(kPermittedManagerSet);
      return;
    }
  }
  // An empty list lets every host in; adding one would shut all others out.
  if (count == 0) return;
  // The listing broke off before its end, so host may be among the values not read; nothing is
  // written.
  if (status != platform::kErrorNoMoreItems) {
    results->addResult(kPermittedManagerNotAdded);
    return;
  }
  const platform::RegistryValue manager{platform::kRegSz, host};
  // With values "1" and "3" count is 2, so 3 is tried, found taken, and host goes into "4".
  results->addResult(key->setValue(freeValueNumber(*key, count + 1), manager) == platform::kErrorSuccess
                         ? kPermittedManagerSet
                         : kPermittedManagerNotAdded);
}

}  // namespace fixagent
