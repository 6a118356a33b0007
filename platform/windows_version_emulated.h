// The Windows version of the emulated machine (emulated_machine.h), read from the registry
// keys where Windows keeps it (see README.md).
#ifndef QV_PLATFORM_WINDOWS_VERSION_EMULATED_H_
#define QV_PLATFORM_WINDOWS_VERSION_EMULATED_H_

#include <cstdint>

namespace platform::emulated {

// As platform::windowsVersion.
std::uint32_t windowsVersion();

}  // namespace platform::emulated

#endif  // QV_PLATFORM_WINDOWS_VERSION_EMULATED_H_
