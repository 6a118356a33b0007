// On POSIX the managed machine is always the emulated one.
#include "platform/windows_paths.h"
#include "platform/windows_paths_emulated.h"

namespace platform {

std::string hostPathOf(const std::string& windowsPath) { return emulated::hostPathOf(windowsPath); }

std::string windowsDirectory() { return emulated::windowsDirectory(); }

}  // namespace platform
