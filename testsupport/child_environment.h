// The environment a program started by the tests begins with: the test's own, with the
// run's changes on top. Both forms of the program runner build it here, so that a change a
// test asks for means the same on either host.
#ifndef QV_TESTSUPPORT_CHILD_ENVIRONMENT_H_
#define QV_TESTSUPPORT_CHILD_ENVIRONMENT_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Returns the "NAME=value" texts of the child's environment, sorted by name: the process's
// own variables, each change applied (a value sets, nothing unsets). Names compare without
// regard to letter case when namesIgnoreCase holds (as Windows compares them). An entry
// that starts with "=" (Windows keeps each drive's current directory so) keeps that "=" in
// its name.
std::vector<std::string> childEnvironment(const std::map<std::string, std::optional<std::string>>& changes,
                                          bool namesIgnoreCase);

}  // namespace testsupport

#endif  // QV_TESTSUPPORT_CHILD_ENVIRONMENT_H_
