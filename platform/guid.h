// Globally unique identifiers (GUIDs) and their text form.
#ifndef QV_PLATFORM_GUID_H_
#define QV_PLATFORM_GUID_H_

#include <array>
#include <cstdint>
#include <string>

namespace platform {

// A GUID in the layout of the Win32 GUID structure.
struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};
};

// Makes a new random GUID (version 4) in *guid, as CoCreateGuid does. Returns kErrorSuccess
// (0) or the status of the failure.
long createGuid(Guid* guid);

// Returns the standard 36-character text form of guid in lower case, without braces, as
// UuidToStringA writes it: "6b29fc40-ca47-1067-b31d-00dd010662da".
std::string guidText(const Guid& guid);

}  // namespace platform

#endif  // QV_PLATFORM_GUID_H_
