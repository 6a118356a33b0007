#include "rcmd/remote_command.h"

namespace rcmd {

// Placeholder while the logon and polling side is written; replaced before it lands.
int runRemoteCommand(CLIClient* /*client*/) { return -1; }

}  // namespace rcmd
