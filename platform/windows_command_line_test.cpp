/*
 * Compares the quoting with written-out results, argument by argument and then joined; no child
 * process is started to split them again.
 */
#include "platform/windows_command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsCommandLine, QuotesWhatTheSplitWouldOtherwiseChange) {
  const struct {
    const char* argument;
    const char* quoted;
  } cases[] = {
      {"plain", "plain"},
      {R"(C:\dir\file)", R"(C:\dir\file)"},  // backslashes before no quote stay single
      {"", R"("")"},
      {"two words", R"("two words")"},
      {"tab\there", "\"tab\there\""},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(a\"b)", R"("a\\\"b")"},
      {R"(C:\dir with blank\)", R"("C:\dir with blank\\")"},  // the closing quote stays a quote
      {R"(ends\\)", R"(ends\\)"},
      {R"(x y\\)", R"("x y\\\\")"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.quoted, platform::quoteWindowsArgument(c.argument)) << c.argument;
}

TEST(WindowsCommandLine, JoinsTheQuotedArgumentsByBlanks) {
  EXPECT_EQ(R"(net localgroup Administrators "CORP\ann smith" /add)",
            platform::windowsCommandLine({"net", "localgroup", "Administrators", "CORP\\ann smith", "/add"}));
  EXPECT_EQ(R"(prog "" "a b")", platform::windowsCommandLine({"prog", "", "a b"}));
}

}  // namespace
