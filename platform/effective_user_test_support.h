// For tests on POSIX that need an ordinary user: the process takes another effective user
// and group for the life of an object, and root's back afterwards. Only root can switch,
// so such a test skips itself when the process does not run as root.
#ifndef QV_PLATFORM_EFFECTIVE_USER_TEST_SUPPORT_H_
#define QV_PLATFORM_EFFECTIVE_USER_TEST_SUPPORT_H_

#include <sys/types.h>

namespace platform {

// The ordinary user (and group) tests act as: nobody.
inline constexpr uid_t kOrdinaryUser = 65534;
inline constexpr gid_t kOrdinaryGroup = 65534;

// Returns whether the process runs as root, which switching needs.
bool runsAsRoot();

// Makes uid and gid the process's effective user and group (group first, while root may
// still change it); the destructor makes root both again. Fails the test when a switch
// fails.
class ScopedEffectiveUser {
 public:
  ScopedEffectiveUser(uid_t uid = kOrdinaryUser, gid_t gid = kOrdinaryGroup);
  ~ScopedEffectiveUser();
  ScopedEffectiveUser(const ScopedEffectiveUser&) = delete;
  ScopedEffectiveUser& operator=(const ScopedEffectiveUser&) = delete;
};

}  // namespace platform

#endif  // QV_PLATFORM_EFFECTIVE_USER_TEST_SUPPORT_H_
