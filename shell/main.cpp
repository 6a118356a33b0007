// qvshell: runs the product's command-line commands. Installed under each command's name;
// the name it is started under selects the Java class.
#include <memory>
#include <string>

#include "launcher/qvcmd.h"
#include "platform/standard_descriptors.h"
#include "shell/command_table.h"

namespace {
// Where the command object is kept until the process ends: a global, so that it stays
// reachable for a leak check at exit however run ends (a return, errorExit, Java's
// System.exit). volatile, so the compiler keeps the store though nothing else reads it.
QvCMD* volatile gKept = nullptr;
}  // namespace

int main(int argc, char** argv, char** envp) {
  // Before the trace file or the virtual machine opens anything: a closed standard stream
  // would hand its number to that file.
  platform::openClosedStandardDescriptors();
  // Without an argv[0] there is no command name to look up.
  if (argc < 1 || argv[0] == nullptr) return 1;
  std::string name = programNameOf(argv[0]);
  argv[0] = name.data();
  std::unique_ptr<QvCMD> command = findCommand(name);
  if (command == nullptr) return 1;
  // The command object lives until the process ends, as its run may end the process.
  gKept = command.release();
  return gKept->run(argc, argv, envp);
}
