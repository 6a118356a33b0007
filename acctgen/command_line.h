// acctgen's command line: options of one letter, most of them with a value.
//
// Arguments are read one by one. Each must begin with "-", and only its second character
// selects the option, so "-domain" is -d. An option with a value takes the next argument
// as it is, even one that begins with "-"; an option given twice keeps its last value.
// Values are kept whole, however long.
#ifndef QV_ACCTGEN_COMMAND_LINE_H_
#define QV_ACCTGEN_COMMAND_LINE_H_

#include <string>
#include <vector>

namespace acctgen {

// The usage text, printed as it is.
inline constexpr const char* kUsage =
    "Usage: acctgen -s <ssh username> -u <windows username> -d <domain name> -p <home path> -f <passwd file>\n";

// The option values; an empty value counts as not given.
struct Options {
  std::string sshUser;       // -s: name field of the entry
  std::string windowsUser;   // -u: the account to look up
  std::string domain;        // -d: the domain whose controller holds the account
  std::string homePath;      // -p: Windows path of the home directory
  std::string passwordFile;  // -f: the file whose entry is replaced
};

// What a command line asks for.
struct CommandLine {
  enum class Action {
    kRun,   // produce the entry with options
    kHelp,  // print the usage text on standard output, exit code 0
    kFail,  // print message on standard error, exit code 1
  };
  Action action = Action::kRun;
  Options options;
  bool hasArguments = false;  // whether anything followed the program's name
  std::string message;        // for kFail
};

// Reads argv, the whole argument vector with the program's name first (which the error
// texts quote).
CommandLine parseCommandLine(const std::vector<std::string>& argv);

}  // namespace acctgen

#endif  // QV_ACCTGEN_COMMAND_LINE_H_
