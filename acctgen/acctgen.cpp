/*
 * Parses the command line, settles help and errors at once, then hands the options to the run that
 * suits the Windows version.
 */
#include "acctgen/acctgen.h"

#include "acctgen/command_line.h"
#include "acctgen/non_nt_run.h"
#include "acctgen/nt_run.h"
#include "platform/windows_version.h"

namespace acctgen {

int runAcctgen(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  const CommandLine commandLine = parseCommandLine(argv);
  switch (commandLine.action) {
    case CommandLine::Action::kHelp:
      out << kUsage;
      return 0;
    case CommandLine::Action::kFail:
      err << commandLine.message;
      return 1;
    case CommandLine::Action::kRun:
      break;
  }
  // Tested before hasArguments, because outside the NT family a call with no arguments is valid
  // and must not end in the usage error.
  if (!platform::isNtFamily(platform::windowsVersion())) return runOutsideNtFamily(commandLine.options, out);
  // On the NT family there is always an account to name.
  if (!commandLine.hasArguments) {
    err << kUsage;
    return 1;
  }
  return runNtFamily(commandLine.options, out, err);
}

}  // namespace acctgen
