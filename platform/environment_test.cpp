#include "platform/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testsupport/files.h"

namespace platform {
namespace {

TEST(PutEnvironment, AssignsRemovesAndRejects) {
  testsupport::ScopedEnv keep("QV_PUT_TEST", "old");
  struct Case {
    const char* assignment;
    bool accepted;
    const char* after;  // null: the variable is not defined
  } cases[] = {
      {"QV_PUT_TEST=new", true, "new"},
      {"QV_PUT_TEST=a=b c", true, "a=b c"},
      {"QV_PUT_TEST=", true, nullptr},
      {"QV_PUT_TEST=back", true, "back"},
      {"QV_PUT_TEST", false, "back"},
      {"=value", false, "back"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.accepted, putEnvironment(c.assignment)) << c.assignment;
    const char* value = std::getenv("QV_PUT_TEST");
    if (c.after == nullptr) {
      EXPECT_EQ(nullptr, value) << c.assignment;
    } else {
      EXPECT_STREQ(c.after, value) << c.assignment;
    }
  }
}

}  // namespace
}  // namespace platform
