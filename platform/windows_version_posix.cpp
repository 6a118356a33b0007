// On POSIX the version is always the emulated machine's.
#include "platform/windows_version.h"
#include "platform/windows_version_emulated.h"

namespace platform {

std::uint32_t windowsVersion() { return emulated::windowsVersion(); }

}  // namespace platform
