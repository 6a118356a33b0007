// qvshell: runs the product's command-line commands. Installed under each command's name;
// the name it is started under selects the Java class.
#include <memory>
#include <string>

#include "launcher/qvcmd.h"
#include "shell/command_table.h"

int main(int argc, char** argv, char** envp) {
  // Without an argv[0] there is no command name to look up.
  if (argc < 1 || argv[0] == nullptr) return 1;
  std::string name = programNameOf(argv[0]);
  argv[0] = name.data();
  std::unique_ptr<QvCMD> command = findCommand(name);
  if (command == nullptr) return 1;
  // The command object lives until the process ends, as its run may end the process.
  return command.release()->run(argc, argv, envp);
}
