// Runs a built program as a child process, the way a user's shell would, and captures what
// it writes: the exit status and the exact bytes of standard output and standard error.
#ifndef QV_TESTSUPPORT_PROGRAM_RUNNER_H_
#define QV_TESTSUPPORT_PROGRAM_RUNNER_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
  std::string executable;         // path of the file to execute
  std::vector<std::string> argv;  // the whole argument vector, argv[0] included (may be empty)
  // Environment changes on top of the test's own environment; nothing unsets the variable.
  std::map<std::string, std::optional<std::string>> env;
  std::string cwd;                // working directory; empty: the test's own
  std::optional<std::string> stdinData;  // nothing: standard input is /dev/null
  // With stdinData: keep standard input open after the data until the child ends, as a
  // terminal would, instead of ending it.
  bool stdinStaysOpen = false;
  // Standard output is a pipe whose reader has gone before the child starts, as when the
  // program is piped into a pager that was quit at once: every write to it fails (on POSIX
  // with SIGPIPE, at its default action in the child). ProgramResult::out stays empty.
  bool stdoutReaderGone = false;
  // Standard streams the child starts without, as from `program <&- >&- 2>&-`: the
  // descriptor is closed (on Windows the standard handle is null). A closed input takes no
  // stdinData; what a closed output would have carried stays empty in ProgramResult.
  bool stdinClosed = false;
  bool stdoutClosed = false;
  bool stderrClosed = false;
  int timeoutSeconds = 120;       // a hung child is killed and reported, never waited for forever
};

struct ProgramResult {
  bool exited = false;  // false when a signal ended the child (or it was killed for time)
  int status = -1;      // exit status when exited
  int signal = 0;
  bool timedOut = false;
  std::string out;
  std::string err;
};

ProgramResult runProgram(const ProgramRun& run);

// Runs a console program (runProgram) and gives its standard output and standard error as
// text (hostText of files.h).
ProgramResult runConsoleProgram(const ProgramRun& run);


// Returns the directory holding the built programs (build/bin).
std::string programDirectory();

}  // namespace testsupport

#endif  // QV_TESTSUPPORT_PROGRAM_RUNNER_H_
