/*
 * Turns the argument vector into a CommandLine in one pass from left to right. The first help
 * option or error ends the pass, so whatever follows it is not read.
 */
#include "acctgen/command_line.h"

namespace acctgen {
namespace {

CommandLine failure(std::string message) {
  CommandLine result;
  result.action = CommandLine::Action::kFail;
  result.message = std::move(message);
  return result;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& argv) {
  const std::string program = argv.empty() ? std::string() : argv[0];
  CommandLine result;
  result.hasArguments = argv.size() > 1;
  for (size_t i = 1; i < argv.size(); ++i) {
    const std::string& argument = argv[i];
    if (argument.empty() || argument[0] != '-') return failure(kUsage);
    std::string* value = nullptr;
    // A lone "-" has no second character; the '\0' sends it to the default case.
    switch (argument.size() > 1 ? argument[1] : '\0') {
      case 's':
        value = &result.options.sshUser;
        break;
      case 'u':
        value = &result.options.windowsUser;
        break;
      case 'd':
        value = &result.options.domain;
        break;
      case 'p':
        value = &result.options.homePath;
        break;
      case 'f':
        value = &result.options.passwordFile;
        break;
      case 'h':
        // Returns before the value check, since -h takes no value.
        result.action = CommandLine::Action::kHelp;
        return result;
      default:
        return failure("Try `" + program + " -h' for more information.\n");
    }
    // Reached only by options that need a value, so argv[++i] below stays in range; the increment
    // also keeps the value from being read as an option.
    if (i + 1 == argv.size()) return failure("Try `" + program + " --help' for more information.\n");
    *value = argv[++i];
  }
  return result;
}

}  // namespace acctgen
