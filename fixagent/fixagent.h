// fixagent: puts a managed Windows server's management agents into the state the
// management server needs, as the settings file beside the program asks, and leaves a
// result file, a completion marker and a printed report.
#ifndef QV_FIXAGENT_FIXAGENT_H_
#define QV_FIXAGENT_FIXAGENT_H_

#include <ostream>

namespace fixagent {

// Runs every repair the input asks for and prints the report to out. The exit code is
// always 0: success and failure are told by the result codes.
int runFixagent(std::ostream& out);

}  // namespace fixagent

#endif  // QV_FIXAGENT_FIXAGENT_H_
