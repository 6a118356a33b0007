#include "platform/process.h"

#include <unistd.h>

namespace platform {

long currentProcessId() { return static_cast<long>(getpid()); }

}  // namespace platform
