// The permission set: Cygwin's chmod run on a path of the managed machine.
#include <optional>

#include "fixagent/child_program.h"
#include "fixagent/cygwin_mounts.h"
#include "fixagent/ssh_repair.h"
#include "platform/windows_files.h"

namespace fixagent {

bool setPermissions(const std::string& path, const std::string& mode) {
  const std::optional<std::string> root = cygwinRoot();
  std::string shortPath;
  // Nothing there, nothing to protect.
  if (!root || platform::shortPathOf(path, &shortPath) != platform::kErrorSuccess) return true;
  return exitCodeOf(*root + "\\bin\\chmod.exe", {mode, shortPath}) == 0;
}

}  // namespace fixagent
