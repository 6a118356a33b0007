/*
 * Fills sixteen bytes from the kernel's random source, stamps the version and variant bits on
 * them, then assembles the fields; on failure *guid is left untouched.
 */
#include "platform/guid.h"

#include <sys/random.h>

#include <cerrno>

#include "platform/registry.h"  // kErrorSuccess
#include "platform/windows_files.h"  // kErrorGenFailure

namespace platform {

long createGuid(Guid* guid) {
  std::array<std::uint8_t, 16> bytes;
  size_t done = 0;
  while (done < bytes.size()) {
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so done marks
    // where the next read goes on.
    ssize_t n = getrandom(bytes.data() + done, bytes.size() - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return kErrorGenFailure;
    done += static_cast<size_t>(n);
  }
  // Version 4 (random) in the top bits of data3, the standard variant in data4[0].
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
  guid->data1 = static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
                static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
  guid->data2 = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
  // The high byte comes first: a bytes[6] of 0xa7, stamped to 0x47 above, puts the 4 at the front
  // of the text's third group.
  guid->data3 = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
  for (size_t i = 0; i < 8; ++i) guid->data4[i] = bytes[8 + i];
  return kErrorSuccess;
}

}  // namespace platform
