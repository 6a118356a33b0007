/*
 * Switches only the process's effective ids, which leaves it able to become root again.
 */
#include "platform/effective_user_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace platform {

bool runsAsRoot() { return ::geteuid() == 0; }

ScopedEffectiveUser::ScopedEffectiveUser(uid_t uid, gid_t gid) {
  EXPECT_EQ(0, ::setegid(gid));
  EXPECT_EQ(0, ::seteuid(uid));
}

ScopedEffectiveUser::~ScopedEffectiveUser() {
  // The user comes back first, so that the group is changed with root's rights.
  EXPECT_EQ(0, ::seteuid(0));
  EXPECT_EQ(0, ::setegid(0));
}

}  // namespace platform
