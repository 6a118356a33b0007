// On Windows the version is the machine's own, as GetVersion reports it, unless the
// programs work on the emulated machine (emulated_machine.h).
#include <windows.h>

#include "platform/emulated_machine.h"
#include "platform/windows_version.h"
#include "platform/windows_version_emulated.h"

namespace platform {

std::uint32_t windowsVersion() { return usesEmulatedMachine() ? emulated::windowsVersion() : GetVersion(); }

}  // namespace platform
