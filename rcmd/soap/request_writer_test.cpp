// The text escaping and the base64 form of the request writer, on their own; whole requests
// are checked on the wire in the proxies' tests.
#include "rcmd/soap/request_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace rcmd_soap {
namespace {

TEST(EscapedTextTest, WritesEachByteAsTheServerExpects) {
  struct Case {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"plain text 123", "plain text 123"},
      {"a&b<c>d", "a&amp;b&lt;c&gt;d"},
      {"quotes \" and ' stay", "quotes \" and ' stay"},
      // Carriage return is a reference; line feed, tab and other controls go as they are.
      {"a\r\nb", "a&#xD;\nb"},
      {"\x01\x08\t\x0b\x1f\x7f", "\x01\x08\t\x0b\x1f\x7f"},
      // Every byte from 0x80 up is a decimal reference, whatever it would mean in UTF-8.
      {"caf\xe9", "caf&#233;"},
      {"\x80\x9f\xa0\xff", "&#128;&#159;&#160;&#255;"},
      {"\xc3\xa9", "&#195;&#169;"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string out = "<";
    appendEscapedText(&out, c.text);
    EXPECT_EQ(out, "<" + c.escaped) << c.text;
  }
}

TEST(Base64TextTest, StandardAlphabetWithPaddingAndNoLineBreaks) {
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {std::string("\0\xff\xfe", 3), "AP/+"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base64Text(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
              c.text);
  }
  std::string many(300, '\xfb');
  std::string text =
      base64Text(reinterpret_cast<const unsigned char*>(many.data()), many.size());
  EXPECT_EQ(text.size(), 400u);
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace rcmd_soap
