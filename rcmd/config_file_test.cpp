/*
 * Checks how the configuration file is cut into words and how settings are then picked out of
 * those words. The reading tests go through real temporary files, while the picking tests pass
 * words straight in, so the two halves can fail independently. The picking functions differ in
 * which entry they take: the host lookup takes the first match, the service addresses take the
 * last.
 */
#include "rcmd/config_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "testsupport/files.h"

namespace rcmdclient {
namespace {

using Words = std::vector<std::string>;

TEST(ConfigWords, SplitAtAnyWhiteSpaceAndKeptWhole) {
  testsupport::TempDir tmp;
  const std::string longWord = "qvpimainurl=https://cms.example.com/" + std::string(600, 'p');
  testsupport::writeFile(tmp.file("a.cfg"), "  one\ttwo\r\nthree\n\n  four \v\ffive\r\n" + longWord);
  // The old content shows that a successful read replaces the vector instead of adding to it.
  Words words = {"stale"};
  ASSERT_EQ(0, readConfigWords(tmp.file("a.cfg"), &words));
  EXPECT_EQ((Words{"one", "two", "three", "four", "five", longWord}), words);

  // The vector still holds the six words of the first read here, so a file of nothing but white
  // space must also clear it.
  testsupport::writeFile(tmp.file("empty.cfg"), " \n\t ");
  ASSERT_EQ(0, readConfigWords(tmp.file("empty.cfg"), &words));
  EXPECT_TRUE(words.empty());
}

TEST(ConfigWords, FailuresGiveTheHostsErrorAndNoWords) {
  testsupport::TempDir tmp;
  Words words = {"kept"};
  EXPECT_EQ(ENOENT, readConfigWords(tmp.file("missing.cfg"), &words));
  // A directory opens on some hosts but never reads.
  EXPECT_NE(0, readConfigWords(tmp.path(), &words));
  EXPECT_EQ(Words{"kept"}, words);
}

TEST(KeyedValue, KeyThenEqualsSignThenValue) {
  struct Case {
    const char* word;
    std::optional<std::string> value;
  } cases[] = {
      {"LINE_END=\\n", "\\n"},
      {"LINE_END=", ""},
      {"LINE_END==x=y", "=x=y"},
      {"LINE_ENDX=\\n", std::nullopt},
      {"xLINE_END=\\n", std::nullopt},
      {"LINE_END", std::nullopt},
      {"line_end=\\n", std::nullopt},
      {"LINE_EN=\\n", std::nullopt},
  };
  // An absent key and an empty value are different results: "LINE_END=" gives an empty string,
  // "LINE_END" gives none.
  for (const Case& c : cases) EXPECT_EQ(c.value, keyedValue(c.word, kLineEndKey)) << c.word;
}

TEST(LineEndValue, EscapesStandForControlCharacters) {
  EXPECT_EQ("\n", lineEndValue("\\n"));
  EXPECT_EQ("\r\n", lineEndValue("\\r\\n"));
  // The whole value must match one of the two escapes; they are not replaced inside longer text,
  // so a doubled \n stays as written.
  for (const char* kept : {"crlf", "\\r", "\\n\\n", "", "\\N"}) EXPECT_EQ(kept, lineEndValue(kept));
}

TEST(ServerHostEntry, FirstWordStartingWithCms) {
  EXPECT_EQ("host1", serverHostEntry({"qvpimainurl=x", "cms=host1", "cms=host2"}));
  // The prefix needs no equals sign: a word such as this host name is returned whole, whereas
  // "cms=" is cut off.
  EXPECT_EQ("cmsserver01.example.com", serverHostEntry({"xcms=no", "cmsserver01.example.com", "cms=later"}));
  EXPECT_EQ(std::nullopt, serverHostEntry({"xcms=no", "CMS=no", "clifserviceurl=x"}));
}

TEST(ServiceUrls, LastEntryWinsAndOthersAreIgnored) {
  const ServiceUrls urls = serviceUrls({
      "clifserviceurl=https://a/clif",
      "qvpimainurl=https://a/logon",
      "clifserviceurlx=https://wrong",
      "xqvpimainurl=https://wrong",
      "clifserviceurl=https://b/clif",
      "cms=host",
  });
  EXPECT_EQ("https://a/logon", urls.logon);
  EXPECT_EQ("https://b/clif", urls.command);

  const ServiceUrls none = serviceUrls({"cms=host", "LOCALE=en"});
  EXPECT_EQ("", none.logon);
  EXPECT_EQ("", none.command);
  // A later empty entry still counts as the last one and clears the earlier address.
  EXPECT_EQ("", serviceUrls({"qvpimainurl=https://a", "qvpimainurl="}).logon);
}

}  // namespace
}  // namespace rcmdclient
