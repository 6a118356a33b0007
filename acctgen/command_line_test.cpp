/*
 * Feeds whole argument vectors to parseCommandLine and checks the action, the message and the
 * stored options that come back. One test follows a successful parse through its option values.
 * The other is a table that pairs an argument vector with the action and the exact text it must
 * give.
 */
#include "acctgen/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace acctgen {
namespace {

using Action = CommandLine::Action;

// The letter after the dash picks the option, so "-user" is read as u, and "-domain" and "-d" both
// set the domain. The word after such an option is its value unexamined, which is why "-u" after
// "-ssh" becomes a name.
TEST(CommandLineTest, ValuesAreTakenByTheSecondCharacterAndVerbatim) {
  const std::string longValue(5000, 'v');  // far beyond the 255 characters of a fixed buffer
  const CommandLine c = parseCommandLine({"acctgen", "-ssh", "-u", "-user", "ann", "-domain", "SALES", "-d", "LAB",
                                          "-p", longValue, "-f", "C:\\cygwin\\etc\\passwd"});
  ASSERT_EQ(Action::kRun, c.action);
  EXPECT_TRUE(c.hasArguments);
  EXPECT_EQ("-u", c.options.sshUser);  // a value may begin with "-"
  EXPECT_EQ("ann", c.options.windowsUser);
  EXPECT_EQ("LAB", c.options.domain);  // the last of two wins
  EXPECT_EQ(longValue, c.options.homePath);
  EXPECT_EQ("C:\\cygwin\\etc\\passwd", c.options.passwordFile);
}

// An unknown letter gives the hint with -h, an option whose value is missing gives the one with
// --help, and a stray word gives the usage text. The hints repeat argv[0] as typed, path included.
TEST(CommandLineTest, OutcomesAndTheirTexts) {
  const std::string kUsageText = kUsage;
  const struct {
    std::vector<std::string> argv;
    Action action;
    std::string message;
  } cases[] = {
      {{"acctgen"}, Action::kRun, ""},
      {{}, Action::kRun, ""},
      {{"acctgen", "-h"}, Action::kHelp, ""},
      {{"acctgen", "-help", "-x"}, Action::kHelp, ""},  // -h ends the reading
      {{"acctgen", "-x", "-h"}, Action::kFail, "Try `acctgen -h' for more information.\n"},
      {{"acctgen", "ann"}, Action::kFail, kUsageText},
      {{"acctgen", "-u", "ann", "SALES"}, Action::kFail, kUsageText},
      {{"acctgen", ""}, Action::kFail, kUsageText},
      {{"C:\\bin\\acctgen.exe", "-u"}, Action::kFail, "Try `C:\\bin\\acctgen.exe --help' for more information.\n"},
      {{"acctgen", "-u", "ann", "-f"}, Action::kFail, "Try `acctgen --help' for more information.\n"},
      {{"acctgen", "-"}, Action::kFail, "Try `acctgen -h' for more information.\n"},
      {{"acctgen", "--help"}, Action::kFail, "Try `acctgen -h' for more information.\n"},
      {{"acctgen", "-U", "ann"}, Action::kFail, "Try `acctgen -h' for more information.\n"},
      {{"./tools/acctgen", "-q"}, Action::kFail, "Try `./tools/acctgen -h' for more information.\n"},
  };
  for (const auto& c : cases) {
    const CommandLine result = parseCommandLine(c.argv);
    // A vector with fewer than two elements has no argv[1] to label the case with.
    const std::string shown = c.argv.size() > 1 ? c.argv[1] : "(none)";
    EXPECT_EQ(c.action, result.action) << shown;
    EXPECT_EQ(c.message, result.message) << shown;
  }
  // The action is kRun here too, so hasArguments is what tells a bare call from one with options.
  EXPECT_FALSE(parseCommandLine({"acctgen"}).hasArguments);
}

}  // namespace
}  // namespace acctgen
