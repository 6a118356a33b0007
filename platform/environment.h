// Changes to the process environment.
#ifndef QV_PLATFORM_ENVIRONMENT_H_
#define QV_PLATFORM_ENVIRONMENT_H_

#include <string>

namespace platform {

// Applies an assignment NAME=value to the process environment, as the C runtime's putenv
// does on Windows: an empty value removes the variable. Returns false, changing nothing,
// for text without "=" or with an empty name.
bool putEnvironment(const std::string& assignment);

}  // namespace platform

#endif  // QV_PLATFORM_ENVIRONMENT_H_
