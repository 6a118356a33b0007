/*
 * Tests assignments to the process environment and the listing of it, first apart and then
 * together. The tests work on the real environment, so each uses variable names of its own.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/paths.h"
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
  // The cases run in order on one variable: a rejected assignment must leave what an earlier case
  // set, which is why "back" is still expected after the last two.
  for (const Case& c : cases) {
    EXPECT_EQ(c.accepted, putEnvironment(c.assignment)) << c.assignment;
    // Reading through getenv checks what the rest of the process sees, independently of
    // environmentStrings.
    const char* value = std::getenv("QV_PUT_TEST");
    if (c.after == nullptr) {
      EXPECT_EQ(nullptr, value) << c.assignment;
    } else {
      EXPECT_STREQ(c.after, value) << c.assignment;
    }
  }
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(EnvironmentStrings, ListsVariablesWithWholeValues) {
  testsupport::ScopedEnv plain("QV_ENV_LIST_A", "one");
  testsupport::ScopedEnv withEquals("QV_ENV_LIST_B", "x=y=z");
  testsupport::ScopedEnv empty("QV_ENV_LIST_C", "");
  testsupport::ScopedEnv gone("QV_ENV_LIST_D", std::nullopt);
  const std::vector<std::string> texts = environmentStrings();
  EXPECT_TRUE(contains(texts, "QV_ENV_LIST_A=one"));
  // The value holds "=" itself, so a listing that cut the text at a later sign would fail here.
  EXPECT_TRUE(contains(texts, "QV_ENV_LIST_B=x=y=z"));
  // An empty value is a variable on POSIX; on Windows setting one removes the variable.
  EXPECT_EQ(!kWindowsHost, contains(texts, "QV_ENV_LIST_C="));
  // rfind from position 0 can match only at the start of the text, so a result of 0 would mean
  // that the variable is listed.
  for (const std::string& text : texts) EXPECT_NE(0u, text.rfind("QV_ENV_LIST_D", 0)) << text;
}

TEST(EnvironmentStrings, FollowsChangesMadeThroughPutEnvironment) {
  testsupport::ScopedEnv keep("QV_ENV_LIST_E", std::nullopt);
  // The environment is listed again after each assignment, so a listing kept from an earlier call
  // would fail one of the two checks.
  ASSERT_TRUE(putEnvironment("QV_ENV_LIST_E=later"));
  EXPECT_TRUE(contains(environmentStrings(), "QV_ENV_LIST_E=later"));
  ASSERT_TRUE(putEnvironment("QV_ENV_LIST_E="));
  EXPECT_FALSE(contains(environmentStrings(), "QV_ENV_LIST_E=later"));
}

#ifndef _WIN32
// The child reports through its exit status: 0 when the listing is empty, 1 otherwise.
TEST(EnvironmentStringsDeathTest, EmptyEnvironmentGivesNoTexts) {
  // In a child, so the test process keeps its own environment.
  EXPECT_EXIT(
      {
        clearenv();
        std::exit(environmentStrings().empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace platform
