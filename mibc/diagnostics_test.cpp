/*
 * Pins down the exact wording of the catalogue, the filling of conversions and the form of a
 * reported line. The catalogue and formatting tests call the free functions directly. The report
 * tests write to a temporary stream, read it back with contentOf and compare the whole content, so
 * a stray or lacking line feed fails them too.
 */
#include "mibc/diagnostics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/temporary_file.h"

namespace mibc {
namespace {

// Everything written to a temporary console stream.
std::string contentOf(std::FILE* file) {
  // Rewinding is what allows the change from writing to reading on one stream, and it makes the
  // reading start at the first byte. The caller still owns the stream and closes it.
  std::fflush(file);
  std::rewind(file);
  std::string content;
  // c is an int so that a byte of value 255 is not mistaken for EOF.
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) content.push_back(static_cast<char>(c));
  return content;
}

TEST(MessageCatalogue, SpotChecksByteForByte) {
  EXPECT_STREQ("Failure to open temporary file %s", messageText(108));
  EXPECT_STREQ("Warning: token longer than allowed maximum, truncating", messageText(123));
  EXPECT_STREQ("Error defining quoted text: expected opening quote, found %s", messageText(125));
  EXPECT_STREQ("Error defining quoted text: missing closing quote", messageText(126));
  EXPECT_STREQ("Error defining  AGENT-CAPABILITIES: Expected '::=', found %s", messageText(189));
  EXPECT_STREQ("Error defining OBJECT IDENTIFIER: maximun number of subids is %s", messageText(199));
  EXPECT_STREQ("Error defining REFERENCE: Missing REFERENCE text", messageText(204));
  EXPECT_STREQ("Error defining REFERENCE: missing closing quote", messageText(205));
  EXPECT_STREQ("Error defining enumeration list: Unexpected EOF", messageText(210));
}

// Adding or removing a message means changing the count here. A second row with an existing id
// would not raise it, since ids are counted and not rows.
TEST(MessageCatalogue, HoldsExactlyTheListedIds) {
  int count = 0;
  // The range reaches well past both ends of the catalogue, 108 and 210, so an id added outside
  // them is counted as well.
  for (int id = -10; id < 400; ++id) {
    if (messageText(id) != nullptr) ++count;
  }
  EXPECT_EQ(92, count);
  // 107 and 211 lie just outside the table, where the search ends at the first row or past the
  // last; others, such as 110 and 158, fall into gaps.
  for (const int missing : {0, 107, 110, 113, 121, 122, 124, 129, 133, 136, 158, 211}) {
    EXPECT_EQ(nullptr, messageText(missing)) << missing;
  }
}

// formatMessage fills nothing but "%s", so another conversion, or a doubled '%', would be printed
// raw; this test catches it in the table.
TEST(MessageCatalogue, UsesOnlyStringConversions) {
  for (int id = 100; id < 220; ++id) {
    const char* text = messageText(id);
    if (text == nullptr) continue;
    for (const char* p = std::strchr(text, '%'); p != nullptr; p = std::strchr(p + 1, '%')) {
      EXPECT_EQ('s', p[1]) << id;
    }
  }
}

TEST(FormatMessage, FillsConversionsInOrder) {
  EXPECT_EQ("Error defining OBJECT IDENTIFIER: maximun number of subids is 16", formatMessage(199, {"16"}));
  EXPECT_EQ("Warning: token longer than allowed maximum, truncating", formatMessage(123, {}));
  // Surplus arguments are ignored; a conversion without one stays empty.
  EXPECT_EQ("Error defining object: found x", formatMessage(115, {"x", "y"}));
  // The blank before the conversion stays, so the text ends in a space.
  EXPECT_EQ("Error defining object: found ", formatMessage(115, {}));
  // An argument holding "%s" is not filled again.
  EXPECT_EQ("Error defining object: found %s", formatMessage(115, {"%s"}));
  EXPECT_EQ("", formatMessage(1, {"x"}));
}

TEST(DiagnosticsReport, WritesLineNumberAndTextWithoutFinalLineFeed) {
  std::FILE* console = platform::openTemporaryFile();
  // ASSERT leaves the test at once, since everything after it needs the stream.
  ASSERT_NE(nullptr, console);
  Diagnostics diagnostics(console);
  EXPECT_EQ(0, diagnostics.line());
  diagnostics.setLine(41);
  // Raises 41 to 42. Both reports below then show 42, because reporting does not move the line on.
  diagnostics.countLine();
  diagnostics.report(125, {"abc"});
  diagnostics.report(123);
  EXPECT_EQ(
      "\nLine: 42: Error defining quoted text: expected opening quote, found abc"
      "\nLine: 42: Warning: token longer than allowed maximum, truncating",
      contentOf(console));
  std::fclose(console);
}

TEST(DiagnosticsReport, LineZeroBeforeAParse) {
  std::FILE* console = platform::openTemporaryFile();
  ASSERT_NE(nullptr, console);
  Diagnostics diagnostics(console);
  diagnostics.report(109, {"x.mib"});
  EXPECT_EQ("\nLine: 0: Failure to open input file x.mib", contentOf(console));
  std::fclose(console);
}

// 5000 characters are more than the 2048 of a fixed buffer, so a length limit anywhere on the way
// would show up as a difference.
TEST(DiagnosticsReport, PrintsTheWholeLineHoweverLong) {
  std::FILE* console = platform::openTemporaryFile();
  ASSERT_NE(nullptr, console);
  Diagnostics diagnostics(console);
  diagnostics.setLine(7);
  const std::string longArgument(5000, 'x');
  diagnostics.report(189, {longArgument});
  EXPECT_EQ("\nLine: 7: Error defining  AGENT-CAPABILITIES: Expected '::=', found " + longArgument,
            contentOf(console));
  std::fclose(console);
}

}  // namespace
}  // namespace mibc
