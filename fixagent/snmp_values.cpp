// Reading and naming values of the SNMP service's keys.
#include "fixagent/snmp_steps.h"

namespace fixagent {

std::string firstHost(const std::string& hosts) { return hosts.substr(0, hosts.find(',')); }

std::string freeValueNumber(const platform::RegistryKey& key, unsigned long wanted) {
  // Numbers need not run from 1 without gaps; a value that is there is never overwritten,
  // as it holds a manager or trap destination somebody configured.
  while (key.queryValue(std::to_string(wanted), nullptr) == platform::kErrorSuccess) ++wanted;
  return std::to_string(wanted);
}

std::optional<std::uint32_t> valueNumber(const platform::RegistryValue& value) {
  if (value.data.size() != 4) return std::nullopt;
  std::uint32_t number = 0;
  for (int i = 3; i >= 0; --i) number = number << 8 | static_cast<unsigned char>(value.data[static_cast<size_t>(i)]);
  return number;
}

}  // namespace fixagent
