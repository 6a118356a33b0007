#include "fixagent/text_lines.h"

#include <gtest/gtest.h>

namespace fixagent {
namespace {

TEST(TextLines, TheFirstLineEndIsTheFilesAndCrLfWithoutAny) {
  EXPECT_EQ("\r\n", lineEndOf("a\r\nb\nc\n"));
  EXPECT_EQ("\n", lineEndOf("a\nb\r\n"));
  EXPECT_EQ("\n", lineEndOf("\n"));
  EXPECT_EQ("\r\n", lineEndOf("a\rb"));  // a carriage return alone ends no line
  EXPECT_EQ("\r\n", lineEndOf("a"));
  EXPECT_EQ("\r\n", lineEndOf(""));
}

TEST(TextLines, ALineHoldsItsTextAndItsOwnLineEnd) {
  struct Case {
    const char* text;
    size_t pos;
    size_t start, end, next;
  };
  const Case cases[] = {
      {"ab\r\ncd\nef", 0, 0, 2, 4},  {"ab\r\ncd\nef", 3, 0, 2, 4},  // the line end is its line's
      {"ab\r\ncd\nef", 4, 4, 6, 7},  {"ab\r\ncd\nef", 8, 7, 9, 9},  // the last line without one
      {"a\rb\n", 2, 0, 3, 4},                                       // a lone carriage return is text
      {"\r\n", 0, 0, 0, 2},          {"", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const TextLine line = lineAt(c.text, c.pos);
    EXPECT_EQ(c.start, line.start) << c.text << " at " << c.pos;
    EXPECT_EQ(c.end, line.end) << c.text << " at " << c.pos;
    EXPECT_EQ(c.next, line.next) << c.text << " at " << c.pos;
  }
  EXPECT_EQ(3u, pastLineEnd("ab\nc", 2));
  EXPECT_EQ(4u, pastLineEnd("ab\r\nc", 2));
  EXPECT_EQ(2u, pastLineEnd("ab\rc", 2));
  EXPECT_EQ(2u, pastLineEnd("ab", 2));
}

TEST(TextLines, AnAppendedLineStandsOnItsOwn) {
  struct Case {
    std::string text;
    bool withLineEnd;
    std::string after;
  };
  const Case cases[] = {
      {"", false, "x"},
      {"", true, "x\n"},
      {"a\n", true, "a\nx\n"},
      {"a", false, "a\nx"},     // never joined to a last line without a line end
      {"a", true, "a\nx\n"},
      {"a\r", false, "a\r\nx"}, // nor to a carriage return alone
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    appendLine(&text, "x", "\n", c.withLineEnd);
    EXPECT_EQ(c.after, text) << c.text;
  }
}

TEST(TextLines, WhiteSpaceAroundGoes) {
  EXPECT_EQ("a b", withoutWhiteSpace(" \ta b\t \r"));
  EXPECT_EQ("", withoutWhiteSpace(" \t\r"));
}

}  // namespace
}  // namespace fixagent
