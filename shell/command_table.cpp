/*
 * Turns a typed command name into a new command object. findCommand normalises the name, compares
 * it with the rows of a constant table and hands the matching row to makeCommand, which picks the
 * C++ class from the row's command class. commandNames walks the same rows, so look-up and listing
 * cannot differ. The caller owns the object it receives.
 */
#include "shell/command_table.h"

#include <cctype>

#include "shell/qvshell.h"

namespace {

// Selects the class makeCommand builds, and with it how the arguments are arranged and what
// happens before the Java class runs. kInit builds a QvInitCommand, which derives from
// QvToolCommand and so drops the command name as kTool does.
enum class CommandClass { kDispatch, kTool, kAux, kInit };

// Both pointers refer to string literals, which live as long as the process, so a row owns nothing
// and can be copied freely.
struct CommandRow {
  const char* name;
  const char* javaClass;
  CommandClass commandClass;
};

const char kDispatcher[] = "com/corvane/qv/cli/QvCommandDispatcher";
const char kAuxDispatcher[] = "com/corvane/qv/cli/QvAuxillaryDispatcher";

// Searched in this order; names are lower case and unique.
const CommandRow kCommands[] = {
    {"qvexec", kDispatcher, CommandClass::kDispatch},
    {"qvnode", kDispatcher, CommandClass::kDispatch},
    {"qvngroup", kDispatcher, CommandClass::kDispatch},
    {"qvtool", kDispatcher, CommandClass::kDispatch},
    {"qvuser", kDispatcher, CommandClass::kDispatch},
    {"qvrole", kDispatcher, CommandClass::kDispatch},
    {"qvtoolbox", kDispatcher, CommandClass::kDispatch},
    {"qvauth", kDispatcher, CommandClass::kDispatch},
    {"qvdebug", kDispatcher, CommandClass::kDispatch},
    {"qvquery", kDispatcher, CommandClass::kDispatch},
    {"qvfolder", kDispatcher, CommandClass::kDispatch},
    {"qvmib", kDispatcher, CommandClass::kDispatch},
    {"qvstm", kDispatcher, CommandClass::kDispatch},
    {"qvtask", kDispatcher, CommandClass::kDispatch},
    {"qvwbemsub", kDispatcher, CommandClass::kDispatch},
    {"qvreport", kDispatcher, CommandClass::kDispatch},
    {"qvdbgui", "com/corvane/qv/gui/debug_gui/QvDebugMain", CommandClass::kDispatch},

    {"vantorix", "com/corvane/qv/config/QvRC", CommandClass::kTool},
    {"qvconfigrepo", "com/corvane/qv/core/repository/QvConfigRepositoryCLI", CommandClass::kTool},
    {"qvrepositorysave", "com/corvane/qv/core/repository/QvPgSQLBackup", CommandClass::kTool},
    {"qvrepositoryrestore", "com/corvane/qv/core/repository/QvPgSQLRestore", CommandClass::kTool},
    {"qvdbdatasave", "com/corvane/qv/core/repository/QvRepositorySave", CommandClass::kTool},
    {"qvversion", "com/corvane/qv/utilities/version/QvVersion", CommandClass::kTool},
    {"qvinitialization", "com/corvane/qv/config/QvInitialization", CommandClass::kTool},
    {"qvinventory", "com/corvane/qv/core/tools/datacollection/detached/DetachedCollectorService",
     CommandClass::kTool},

    {"qvnodesecurity", kAuxDispatcher, CommandClass::kAux},
    {"qvagentconfig", kAuxDispatcher, CommandClass::kAux},
    {"qvpassword", kAuxDispatcher, CommandClass::kAux},
    {"qvinitconfig", kAuxDispatcher, CommandClass::kAux},
    {"qvlog", kAuxDispatcher, CommandClass::kAux},
    {"qvoracleconfig", kAuxDispatcher, CommandClass::kAux},
    {"qvgetdbinfo", kAuxDispatcher, CommandClass::kAux},
    {"qvvtb", "com/corvane/qv/visualtoolbuilder/TBGuiDriver", CommandClass::kAux},

    {"qvinit", "com/corvane/qv/config/QvInit", CommandClass::kInit},
    {"qvgethostname", "com/corvane/qv/utilities/QvGetHostName", CommandClass::kTool},
    {"qvmakekeys", "com/corvane/qv/utilities/authenticate/QvKeyPairGen", CommandClass::kTool},
};

// The lookup key: the first 255 characters, in lower case.
constexpr size_t kKeyLength = 255;

std::unique_ptr<QvCMD> makeCommand(const CommandRow& row) {
  switch (row.commandClass) {
    case CommandClass::kDispatch:
      return std::make_unique<QvDispatchCommand>(row.name, row.javaClass);
    case CommandClass::kTool:
      return std::make_unique<QvToolCommand>(row.name, row.javaClass);
    case CommandClass::kAux:
      return std::make_unique<QvAuxCommand>(row.name, row.javaClass);
    case CommandClass::kInit:
      return std::make_unique<QvInitCommand>(row.name, row.javaClass);
  }
  // Reached only by a value outside the four enumerators; findCommand would pass the null on, and
  // main would treat the command as unknown.
  return nullptr;
}

}  // namespace

std::unique_ptr<QvCMD> findCommand(const std::string& name) {
  // Taking the substring from position 0 never throws, even for an empty name; the empty key then
  // equals no row. A name of 300 characters is compared by its first 255.
  std::string key = name.substr(0, kKeyLength);
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char above 0x7f can be.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const CommandRow& row : kCommands) {
    // The whole key must match: "QVUSER" becomes "qvuser" and is found, while "qvnode " with its
    // trailing blank is not.
    if (key == row.name) return makeCommand(row);
  }
  return nullptr;
}

std::vector<std::string> commandNames() {
  std::vector<std::string> names;
  for (const CommandRow& row : kCommands) names.emplace_back(row.name);
  return names;
}
