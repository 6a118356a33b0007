/*
 * Judges names by their text alone. The two checks are independent: NUL.txt passes the first and
 * is still a device by the second.
 */
#include "platform/windows_file_names.h"

#include "platform/reg_file.h"  // equalsIgnoringCase

namespace platform {
namespace {

constexpr std::string_view kRefused = "<>:\"/\\|?*";

constexpr std::string_view kDeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                             "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                             "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

}  // namespace

bool isWindowsFileName(std::string_view name) {
  if (name.empty() || name.back() == ' ' || name.back() == '.') return false;
  for (const char c : name) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters.
    if (static_cast<unsigned char>(c) < 0x20 || kRefused.find(c) != std::string_view::npos) return false;
  }
  return true;
}

bool isWindowsDeviceName(std::string_view name) {
  // Cuts at the first dot, so con.tar.gz gives con; without a dot, npos makes substr take the
  // whole name.
  const std::string_view stem = name.substr(0, name.find('.'));
  for (const std::string_view device : kDeviceNames) {
    if (equalsIgnoringCase(stem, device)) return true;
  }
  return false;
}

}  // namespace platform
