// The command launcher's table: command name -> Java class and command class.
#ifndef QV_SHELL_COMMAND_TABLE_H_
#define QV_SHELL_COMMAND_TABLE_H_

#include <memory>
#include <string>
#include <vector>

#include "launcher/qvcmd.h"

// Returns a new command object for the command called name (in any letter case; only its
// first 255 characters count), or null when the table has no such command. The object
// carries the table's lower-case name.
std::unique_ptr<QvCMD> findCommand(const std::string& name);

// Returns every command name of the table, in search order.
std::vector<std::string> commandNames();

#endif  // QV_SHELL_COMMAND_TABLE_H_
