/*
 * Cuts the drive out of the Windows directory's path, without a separator.
 */
#include "fixagent/system_drive.h"

#include "platform/windows_paths.h"

namespace fixagent {

std::string systemDrive() { return platform::windowsDirectory().substr(0, 2); }

}  // namespace fixagent
