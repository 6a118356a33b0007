// Child programs as the SSH repair runs them: started with an argument vector, waited for
// at most ten seconds, judged by their exit code alone.
#ifndef QV_FIXAGENT_CHILD_PROGRAM_H_
#define QV_FIXAGENT_CHILD_PROGRAM_H_

#include <string>
#include <vector>

#include "platform/process.h"

namespace fixagent {

// Runs program with arguments and returns its exit code: 1 when it cannot be started,
// STILL_ACTIVE (259) when it has not ended within ten seconds. Its output goes where
// output says (by default where fixagent's goes).
unsigned long exitCodeOf(const std::string& program, const std::vector<std::string>& arguments,
                         platform::ChildOutput output = platform::ChildOutput::kInherited);

}  // namespace fixagent

#endif  // QV_FIXAGENT_CHILD_PROGRAM_H_
