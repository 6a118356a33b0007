// The command line of a Windows program started with an argument vector.
//
// Windows hands a child one command line, which the child's C runtime splits into argv
// again. Joining the arguments by the standard quoting rules makes that split give back
// exactly the arguments given: blanks, quotes and backslashes included, and no argument
// can become two.
#ifndef QV_PLATFORM_WINDOWS_COMMAND_LINE_H_
#define QV_PLATFORM_WINDOWS_COMMAND_LINE_H_

#include <string>
#include <vector>

namespace platform {

// Returns argument as it stands in a command line: unchanged when it holds no blank, tab,
// line break or quote (and is not empty), else in quotes, with each quote and the
// backslashes before a quote or before the closing quote escaped by backslashes.
std::string quoteWindowsArgument(const std::string& argument);

// Returns the arguments quoted and joined by single blanks (the first is the program's
// name, argv[0]).
std::string windowsCommandLine(const std::vector<std::string>& arguments);

}  // namespace platform

#endif  // QV_PLATFORM_WINDOWS_COMMAND_LINE_H_
