// The process environment: reading all of it, and changing single variables.
#ifndef QV_PLATFORM_ENVIRONMENT_H_
#define QV_PLATFORM_ENVIRONMENT_H_

#include <string>
#include <vector>

namespace platform {

// Applies an assignment NAME=value to the process environment, as the C runtime's putenv
// does on Windows: an empty value removes the variable. Returns false, changing nothing,
// for text without "=" or with an empty name.
bool putEnvironment(const std::string& assignment);

// Returns the texts of the process environment, "NAME=value" each, in the order the host
// keeps them. Texts are returned as the host holds them, including any that lack a "=" or
// start with one; callers decide what counts as a variable.
std::vector<std::string> environmentStrings();

// Returns the name of the account the process runs as, as the host's account database
// names it (the account of the process's user id on POSIX), or "" when it has none.
std::string processAccountName();

}  // namespace platform

#endif  // QV_PLATFORM_ENVIRONMENT_H_
