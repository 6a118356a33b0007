/*
 * Runs applyEnvArguments over a table of argument lists and checks the kept arguments, the null
 * entries behind them and two environment variables.
 */
#include "warden/env_arguments.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "testsupport/files.h"

namespace {

using Args = std::vector<std::string>;

// In the case with two adjacent "-env", the first takes the second as its value, so "QV_ENV_A=5"
// is left as an ordinary argument and the variable stays "old".
TEST(ApplyEnvArguments, PairsAreAppliedAndDropped) {
  struct Case {
    Args args;
    Args kept;
    const char* a;  // QV_ENV_A afterwards; null: not defined
    // QV_ENV_B afterwards; no case removes it.
    const char* b;
  } cases[] = {
      {{"qvrune", "-env", "QV_ENV_A=0", "-x", "-env", "QV_ENV_B=1"}, {"qvrune", "-x"}, "0", "1"},
      {{"qvrune", "-env"}, {"qvrune", "-env"}, "old", "old"},                  // fewer than 3: untouched
      {{"qvrune", "-env", "QV_ENV_A=0"}, {"qvrune"}, "0", "old"},
      {{"qvrune", "a", "-env"}, {"qvrune", "a", "-env"}, "old", "old"},         // a trailing -env stays
      {{"qvrune", "-env", "QV_ENV_A=", "b"}, {"qvrune", "b"}, nullptr, "old"},  // an empty value removes
      {{"qvrune", "-env", "", "b"}, {"qvrune", "b"}, "old", "old"},             // an empty pair does nothing
      {{"qvrune", "-env", "-env", "QV_ENV_A=5"}, {"qvrune", "QV_ENV_A=5"}, "old", "old"},
      {{"qvrune", "-env", "NOEQUALS", "c"}, {"qvrune", "c"}, "old", "old"},
      {{"qvrune", "-ENV", "QV_ENV_A=1", "-env", "QV_ENV_A=2=3"}, {"qvrune", "-ENV", "QV_ENV_A=1"}, "2=3", "old"},
  };
  for (const Case& c : cases) {
    // Both variables start each case as "old", so an expected "old" means the call left them
    // alone.
    testsupport::ScopedEnv a("QV_ENV_A", "old"), b("QV_ENV_B", "old");
    // A writable copy that must outlive argv, whose pointers lead into these strings.
    Args storage = c.args;
    std::vector<char*> argv;
    for (auto& arg : storage) argv.push_back(arg.data());
    const int kept = applyEnvArguments(static_cast<int>(argv.size()), argv.data());
    Args result(argv.begin(), argv.begin() + kept);
    EXPECT_EQ(c.kept, result) << c.args.size();
    for (size_t i = kept; i < argv.size(); ++i) EXPECT_EQ(nullptr, argv[i]);
    const char* nowA = std::getenv("QV_ENV_A");
    EXPECT_EQ(c.a == nullptr, nowA == nullptr);
    if (c.a != nullptr && nowA != nullptr) {
      EXPECT_STREQ(c.a, nowA);
    }
    EXPECT_STREQ(c.b, std::getenv("QV_ENV_B"));
  }
}

}  // namespace
