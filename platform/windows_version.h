// The version of the Windows machine the programs manage, as GetVersion reports it.
//
// The packed form keeps GetVersion's layout: the major version in the low byte, the minor
// version in the next, and in the high word the build number on the NT family; bit 31 is
// set on the older family (Windows 95, 98, Me), whose high word carries no build. Callers
// test the family with isNtFamily rather than by comparing numbers.
//
// On POSIX, and on Windows when the programs work on the emulated machine
// (emulated_machine.h), the version is read from the emulated machine's registry (see
// README.md).
#ifndef QV_PLATFORM_WINDOWS_VERSION_H_
#define QV_PLATFORM_WINDOWS_VERSION_H_

#include <cstdint>

namespace platform {

// Returns the machine's Windows version in GetVersion's packed form.
std::uint32_t windowsVersion();

// Returns whether version, as windowsVersion() packs it, is one of the NT family.
inline bool isNtFamily(std::uint32_t version) { return (version & 0x80000000u) == 0; }

}  // namespace platform

#endif  // QV_PLATFORM_WINDOWS_VERSION_H_
