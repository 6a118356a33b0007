#include "fixagent/agent_detection.h"

#include <string>

#include "fixagent/system_drive.h"
#include "platform/windows_files.h"

namespace fixagent {

int detectAgents() {
  const std::string drive = systemDrive();
  int flags = 0;
  if (platform::fileCanBeRead(drive + kWebAgentConfiguration) ||
      platform::fileCanBeRead(drive + kOlderWebAgentConfiguration)) {
    flags |= kAgentWeb;
  }
  if (platform::fileCanBeRead(drive + kHomePageConfiguration)) flags |= kAgentHomedeck;
  return flags;
}

}  // namespace fixagent
