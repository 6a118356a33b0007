// qvwarden: runs the product's daemons. Installed under each daemon's name; the name it is
// started under selects the Java class.
#include <memory>
#include <string>

#include "launcher/qvcmd.h"
#include "platform/standard_descriptors.h"
#include "warden/daemon_table.h"
#include "warden/env_arguments.h"

namespace {
// Where the daemon object is kept until the process ends: a global, so that it stays
// reachable for a leak check at exit however run ends (a return, errorExit, Java's
// System.exit). volatile, so the compiler keeps the store though nothing else reads it.
QvWarden* volatile gKept = nullptr;
}  // namespace

int main(int argc, char** argv, char** envp) {
  // Before the settings, the trace file or the virtual machine open anything: a closed
  // standard stream would hand its number to that file.
  platform::openClosedStandardDescriptors();
  // Without an argv[0] there is no daemon name to look up.
  if (argc < 1 || argv[0] == nullptr) return 1;
  std::string name = programNameOf(argv[0]);
  argv[0] = name.data();
  // The daemon (and the application server's settings) is chosen before -env takes effect.
  std::unique_ptr<QvWarden> daemon = createDaemon(name);
  argc = applyEnvArguments(argc, argv);
  if (daemon == nullptr) return 1;
  // The daemon object lives until the process ends, as its run may end the process.
  gKept = daemon.release();
  return gKept->run(argc, argv, envp);
}
