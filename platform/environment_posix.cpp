/*
 * Changes and lists the process environment through the C library, and looks up the account name
 * by the real user id.
 */
#include "platform/environment.h"

#include <errno.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace platform {

bool putEnvironment(const std::string& assignment) {
  // The first "=" ends the name, so "A=b=c" gives A the value "b=c".
  const size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  const std::string name = assignment.substr(0, eq);
  const std::string value = assignment.substr(eq + 1);
  // setenv would keep a variable with an empty value defined, so that case goes to unsetenv.
  return (value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1)) == 0;
}

std::vector<std::string> environmentStrings() {
  std::vector<std::string> result;
  // clearenv() may leave environ null rather than pointing at an empty list.
  if (environ == nullptr) return result;
  for (char** entry = environ; *entry != nullptr; ++entry) result.emplace_back(*entry);
  return result;
}

std::string processAccountName() {
  std::vector<char> buffer(1024);
  passwd entry;
  passwd* found = nullptr;
  int error;
  // ERANGE means the entry's strings did not fit: the buffer doubles, 1024 to 2048 and so on, and
  // the lookup repeats.
  while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  // An unknown user id gives error 0 with found null. pw_name points into buffer, so it is copied
  // into the returned string before buffer goes.
  return error == 0 && found != nullptr ? found->pw_name : "";
}

}  // namespace platform
