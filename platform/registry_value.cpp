// The helpers for registry values: the same on every host, since a value is the bytes the
// narrow-character registry functions hand out.
#include "platform/registry.h"

namespace platform {

std::string registryText(const RegistryValue& value) { return value.data.substr(0, value.data.find('\0')); }

RegistryValue registryString(const std::string& text) {
  RegistryValue value{kRegSz, text};
  value.data.push_back('\0');
  return value;
}

RegistryValue registryDword(std::uint32_t number) {
  RegistryValue value{kRegDword, {}};
  for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<char>(number >> (8 * i) & 0xFF));
  return value;
}

bool registryDwordOf(const RegistryValue& value, std::uint32_t* number) {
  if (value.type != kRegDword || value.data.size() != 4) return false;
  std::uint32_t result = 0;
  for (int i = 3; i >= 0; --i) result = result << 8 | static_cast<unsigned char>(value.data[static_cast<size_t>(i)]);
  *number = result;
  return true;
}

}  // namespace platform
