/*
 * Tests the table through composeEnvironment alone, so each expected value is what remains after
 * all the steps, including the final translation. Most tests start from the inputs of a quiet host
 * and change a few fields, which ties a difference in the table to those fields. The two that
 * compare whole tables also catch entries that should not be there. Lookups use at(), which throws
 * on a missing name instead of adding an empty entry.
 */
#include "rcmd/environment_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/paths.h"

namespace rcmdclient {
namespace {

// A working directory of the host's form, and the root directory.
const std::string kWorkDir = platform::kWindowsHost ? "C:\\work\\dir" : "/work/dir";
// This directory already ends in the separator, so it shows that none is added twice.
const std::string kRootDir = platform::kWindowsHost ? "C:\\" : "/";
// The "CWD" entry ends in the host's directory separator.
const std::string kWorkDirEntry = kWorkDir + platform::kDirSeparator;

// Inputs as a quiet host gives them: no variables, the C locale, no configuration file.
EnvironmentInputs quietHost() {
  EnvironmentInputs inputs;
  // The optional inputs stay unset, which means no configuration file, no known working directory
  // and no "RUNELANG".
  inputs.localeName = "C";
  return inputs;
}

TEST(ComposeEnvironment, EmptyHostGivesOnlyTheConsoleEntries) {
  EXPECT_EQ((EnvironmentTable{{"ENCODING", "UTF-8"}, {"LINE_END", "\r\n"}, {"LOCALE", "en"}}),
            composeEnvironment(quietHost()));
}

// The cases cover both forms of locale name. "german_Germany.1252" is cut to "german" and matched
// without regard to case, giving "de". "Korean" and "949" have no row in the translation tables
// and come through unchanged, as does "Englishman", which merely begins like a known name.
TEST(ComposeEnvironment, UserLocaleGivesLanguageAndCharset) {
  struct Case {
    const char* localeName;
    const char* locale;
    const char* encoding;
  } cases[] = {
      {"English_United States.1252", "en", "Cp1252"},
      {"Japanese_Japan.932", "ja", "MS932"},
      {"Chinese_China.936", "zh", "MS936"},
      {"german_Germany.1252", "de", "Cp1252"},
      {"FRENCH_France.1252", "fr", "Cp1252"},
      {"Italian_Italy.1252", "it", "Cp1252"},
      {"Spanish_Spain.1252", "es", "Cp1252"},
      {"Englishman_X.1252", "Englishman", "Cp1252"},
      {"Korean_Korea.949", "Korean", "949"},
      {"C", "en", "UTF-8"},
      {"C.UTF-8", "en", "UTF-8"},
      {"POSIX", "en", "UTF-8"},
      {"en_US.UTF-8", "en", "UTF-8"},
      {"ja_JP.SJIS", "ja", "SJIS"},
      {"de_DE.ISO-8859-15@euro", "de", "ISO-8859-15"},
      {"de_DE@euro", "de", "UTF-8"},
      {"sr_RS.UTF-8@latin", "sr", "UTF-8"},
  };
  for (const Case& c : cases) {
    EnvironmentInputs inputs = quietHost();
    inputs.localeName = c.localeName;
    const EnvironmentTable table = composeEnvironment(inputs);
    EXPECT_EQ(c.locale, table.at("LOCALE")) << c.localeName;
    EXPECT_EQ(c.encoding, table.at("ENCODING")) << c.localeName;
    // The line end does not depend on the locale, so it is the same in each case.
    EXPECT_EQ("\r\n", table.at("LINE_END")) << c.localeName;
  }
}

TEST(ComposeEnvironment, RuneLangOverridesEverythingBeforeIt) {
  struct Case {
    std::optional<std::string> runeLang;
    const char* locale;
    const char* encoding;
  } cases[] = {
      {std::nullopt, "fr", "Cp1252"},
      {"ja_JP.SJIS", "ja", "SJIS"},
      {"de_DE.1252@euro", "de", "Cp1252"},
      {"it_IT@euro", "it", "Cp1252"},
      {"Japanese_Japan.932", "ja", "MS932"},
      {".UTF-16", "fr", "UTF-16"},
      {"es.", "es", "Cp1252"},
      {"", "fr", "Cp1252"},
  };
  for (const Case& c : cases) {
    EnvironmentInputs inputs = quietHost();
    inputs.localeName = "English_United States.1252";
    // The override replaces the locale but not the encoding, so the state before the variable
    // applies is "fr_FR" with "1252". Cases that leave a part out must therefore fall back to "fr"
    // or "Cp1252".
    inputs.overrides = {{"LOCALE", "fr_FR"}};
    inputs.runeLang = c.runeLang;
    const EnvironmentTable table = composeEnvironment(inputs);
    EXPECT_EQ(c.locale, table.at("LOCALE")) << c.runeLang.value_or("<unset>");
    EXPECT_EQ(c.encoding, table.at("ENCODING")) << c.runeLang.value_or("<unset>");
  }
}

// Every step writes over the ones before it; each entry below is last set by another step.
TEST(ComposeEnvironment, StepsApplyInOrder) {
  EnvironmentInputs inputs;
  // The value "proc" would show up in the result if a later step failed to replace it. The texts
  // "=C:=C:\x" and "NOEQUALS" define no variable and must leave no entry.
  inputs.processVariables = {"LOCALE=proc", "ENCODING=proc", "LINE_END=proc", "CWD=proc", "PATH=/usr/bin",
                             "HOME=/home/u", "=C:=C:\\x", "NOEQUALS", "EMPTY=", "A=b=c"};
  inputs.localeName = "English_United States.1252";
  // Two "LOCALE" words show that the later one wins, and "HOME" shows that a word with another key
  // does not reach the table.
  inputs.configWords = std::vector<std::string>{"LOCALE=Japanese_Japan", "LINE_END=\\n", "LOCALE=French_France",
                                                "cms=host", "HOME=/ignored"};
  inputs.currentDirectory = kWorkDir;
  inputs.overrides = {{"PATH", "/opt/bin"}, {"LINE_END", "crlf"}, {"NEW", "x"}};
  const EnvironmentTable expected = {
      {"A", "b=c"},
      {"CWD", kWorkDirEntry},
      {"EMPTY", ""},
      {"ENCODING", "Cp1252"},  // the user's locale
      {"HOME", "/home/u"},     // the process; configuration words other than the three keys do nothing
      {"LINE_END", "crlf"},    // the override over the configuration's \n
      {"LOCALE", "fr"},        // the configuration's last entry
      {"NEW", "x"},
      {"PATH", "/opt/bin"},    // the override replaces the process's own
  };
  // Comparing the complete map also proves that the skipped texts added nothing.
  EXPECT_EQ(expected, composeEnvironment(inputs));

  // With all else equal, the variable now beats the configuration's locale and the host's
  // encoding. "SJIS" is in no translation table and stays.
  inputs.runeLang = "ja_JP.SJIS";
  const EnvironmentTable withRuneLang = composeEnvironment(inputs);
  EXPECT_EQ("ja", withRuneLang.at("LOCALE"));
  EXPECT_EQ("SJIS", withRuneLang.at("ENCODING"));
}

TEST(ComposeEnvironment, ConfigurationStepNeedsTheFile) {
  EnvironmentInputs inputs = quietHost();
  inputs.processVariables = {"CWD=from-process"};
  inputs.currentDirectory = kWorkDir;
  EXPECT_EQ("from-process", composeEnvironment(inputs).at("CWD"));  // no file: no step

  // The empty "ENCODING=" must replace the default UTF-8 with an empty value, whereas an empty
  // encoding in "RUNELANG" would be ignored.
  inputs.configWords = std::vector<std::string>{"LINE_END=\\r\\n", "ENCODING=", "LOCALE=xx_YY"};
  EnvironmentTable table = composeEnvironment(inputs);
  EXPECT_EQ(kWorkDirEntry, table.at("CWD"));
  EXPECT_EQ("\r\n", table.at("LINE_END"));
  EXPECT_EQ("", table.at("ENCODING"));
  EXPECT_EQ("xx", table.at("LOCALE"));

  // The configuration words are still set, so the step runs and the root must come back without a
  // second separator.
  inputs.currentDirectory = kRootDir;
  EXPECT_EQ(kRootDir, composeEnvironment(inputs).at("CWD"));
  inputs.currentDirectory = std::nullopt;  // unreadable: left out, not emptied
  EXPECT_EQ("from-process", composeEnvironment(inputs).at("CWD"));
}

}  // namespace
}  // namespace rcmdclient
