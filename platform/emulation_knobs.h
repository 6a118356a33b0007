// Settings of the emulated machine that Windows keeps nowhere readable: values under the
// emulation key HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation (see README.md).
#ifndef QV_PLATFORM_EMULATION_KNOBS_H_
#define QV_PLATFORM_EMULATION_KNOBS_H_

#include <cstdint>
#include <string>

namespace platform {

// The emulation key, below HKEY_LOCAL_MACHINE.
inline constexpr const char* kEmulationKey = "SOFTWARE\\QvEmulation";

// Returns the REG_DWORD value name of the emulation key (or of its subkey subKey, when not
// empty), or fallback when there is none or it is no dword: a machine that says nothing
// behaves as a healthy one.
std::uint32_t emulationDword(const std::string& subKey, const std::string& name, std::uint32_t fallback);

// Stores number as the REG_DWORD value name of the emulation key (or of its subkey subKey,
// created with the keys on the way when missing), for settings the emulated machine changes
// as it runs. Returns kErrorSuccess or the registry's status.
long setEmulationDword(const std::string& subKey, const std::string& name, std::uint32_t number);

}  // namespace platform

#endif  // QV_PLATFORM_EMULATION_KNOBS_H_
