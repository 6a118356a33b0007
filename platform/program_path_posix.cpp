/*
 * Decides whether a POSIX path can be started; S_ISREG excludes directories, whose search
 * permission also satisfies X_OK.
 */
#include "platform/program_path.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool isProgramFile(const std::string& hostPath) {
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(hostPath.c_str(), X_OK) == 0;
}

}  // namespace platform
