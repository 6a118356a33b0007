#include "fixagent/agent_detection.h"

#include <string>

#include "fixagent/system_drive.h"
#include "platform/windows_files.h"

namespace fixagent {
namespace {

// Returns whether the configuration file at path shows its product installed: it can be
// read, or it is there and reading it failed (a disk error hides no product; the repair
// that reads it then reports the failure).
bool configurationPresent(const std::string& path) {
  if (platform::fileCanBeRead(path)) return true;
  std::string ignored;
  const long status = platform::readWholeFile(path, &ignored);
  return status != platform::kErrorFileNotFound && status != platform::kErrorPathNotFound &&
         status != platform::kErrorAccessDenied;
}

}  // namespace

int detectAgents() {
  const std::string drive = systemDrive();
  int flags = 0;
  if (configurationPresent(drive + kWebAgentConfiguration) || configurationPresent(drive + kOlderWebAgentConfiguration)) {
    flags |= kAgentWeb;
  }
  if (configurationPresent(drive + kHomePageConfiguration)) flags |= kAgentHomedeck;
  return flags;
}

}  // namespace fixagent
