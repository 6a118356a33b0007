// Expansion of environment references in text, as ExpandEnvironmentStringsA does it.
//
// Each %NAME% whose NAME is a variable of the process environment becomes the variable's
// value; names compare without regard to letter case, as Windows compares them. A %NAME%
// that names no variable stays as written, and so does a "%" that no second "%" follows.
// Values are not expanded again. The result is whole, however long.
#ifndef QV_PLATFORM_EXPAND_ENVIRONMENT_H_
#define QV_PLATFORM_EXPAND_ENVIRONMENT_H_

#include <string>

namespace platform {

// Returns text with its environment references expanded from the process environment.
std::string expandEnvironmentReferences(const std::string& text);

}  // namespace platform

#endif  // QV_PLATFORM_EXPAND_ENVIRONMENT_H_
