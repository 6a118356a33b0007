/*
 * Checks the merge by setting real variables for the length of a test, building the list and
 * narrowing it to the tests' own names, since the rest of the environment differs between
 * machines.
 */
#include "testsupport/child_environment.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testsupport/files.h"

namespace testsupport {
namespace {

// The entries of the environment whose names start with "QV_CHILD_ENV_", as the host
// compares names.
std::vector<std::string> ours(const std::vector<std::string>& environment) {
  std::vector<std::string> result;
  for (const std::string& entry : environment) {
    // The prefix is 13 characters long; a shorter entry comes back whole and cannot match. Only
    // this copy is upper-cased, so the result shows names as written.
    std::string prefix = entry.substr(0, 13);
    std::transform(prefix.begin(), prefix.end(), prefix.begin(), ::toupper);
    if (prefix == "QV_CHILD_ENV_") result.push_back(entry);
  }
  return result;
}

TEST(ChildEnvironmentTest, ChangesApplyOnTopOfTheTestsOwnVariables) {
  ScopedEnv kept("QV_CHILD_ENV_KEPT", "k");
  ScopedEnv replaced("QV_CHILD_ENV_REPLACED", "old");
  ScopedEnv removed("QV_CHILD_ENV_REMOVED", "gone");
  const auto environment = childEnvironment(
      {{"QV_CHILD_ENV_REPLACED", "new=value"}, {"QV_CHILD_ENV_REMOVED", std::nullopt}, {"QV_CHILD_ENV_ADDED", ""}},
      false);
  EXPECT_EQ((std::vector<std::string>{"QV_CHILD_ENV_ADDED=", "QV_CHILD_ENV_KEPT=k", "QV_CHILD_ENV_REPLACED=new=value"}),
            ours(environment));
  // Names are compared, not whole entries, because "=" sorts after the digits: A comes before A1,
  // yet "A1=x" comes before "A=x".
  const auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=', 1)); };
  EXPECT_TRUE(std::is_sorted(environment.begin(), environment.end(),
                             [&](const std::string& a, const std::string& b) { return name(a) < name(b); }));
}

TEST(ChildEnvironmentTest, NamesThatDifferOnlyInCaseAreOneVariableWhereTheHostSaysSo) {
  ScopedEnv variable("QV_CHILD_ENV_MIXED", "old");
  EXPECT_EQ((std::vector<std::string>{"qv_child_env_mixed=new"}),
            ours(childEnvironment({{"qv_child_env_mixed", "new"}}, true)));
  // The process still holds the variable as "old" here, because the call above only built a list.
  EXPECT_EQ((std::vector<std::string>{}), ours(childEnvironment({{"Qv_Child_Env_Mixed", std::nullopt}}, true)));
}

}  // namespace
}  // namespace testsupport
