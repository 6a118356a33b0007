/*
 * Compares the text withTrustByCertificate returns byte for byte, in memory only: no file is read
 * and no certificate installed. One table takes the branch for an entry without an end tag, the
 * other the branch for an element with one. Each expected text shows both what the removal left
 * and where the new entry went.
 */
#include "fixagent/trust_repair.h"

#include <gtest/gtest.h>

namespace fixagent {
namespace {

// The new line ends with the file's line end (its first one; CR LF without any) and never
// joins a last line without a line break.
TEST(TrustRepair, TheWebAgentsEntryMovesToTheEndWithTrustByCertificate) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  // The line end is taken from the text before the removal. In "a carriage return on the next
  // line" the first line end is the old entry's LF, so the added line ends with LF although the
  // line left ends with CR LF. In the last case the entry at 7 is cut up to 20, which joins
  // "TrustMo" and "de=B" into an entry at 0. It is found because 7 is less than the entry's 10
  // characters, so the search starts over at 0.
  const Case cases[] = {
      {"entry with CRLF", "[Settings]\r\nTrustMode=TrustAll\r\nPort=2381\r\n",
       "[Settings]\r\nPort=2381\r\nTrustMode=TrustByCert\r\n"},
      {"already trust by certificate", "a=1\r\nTrustMode=TrustByCert\r\nb=2\r\n",
       "a=1\r\nb=2\r\nTrustMode=TrustByCert\r\n"},
      {"text before the entry on its line stays", "x TrustMode=TrustAll\r\ny\r\n",
       "x y\r\nTrustMode=TrustByCert\r\n"},
      {"no entry", "a=1\r\n", "a=1\r\nTrustMode=TrustByCert\r\n"},
      {"empty file", "", "TrustMode=TrustByCert\r\n"},
      {"a lone carriage return ends the entry and stays", "TrustMode=X\rb\r\n",
       "\rb\r\nTrustMode=TrustByCert\r\n"},
      {"LF", "a=1\nTrustMode=TrustAll\nb=2\n", "a=1\nb=2\nTrustMode=TrustByCert\n"},
      {"last line without a break", "A=1\r\nB=2", "A=1\r\nB=2\r\nTrustMode=TrustByCert\r\n"},
      {"LF, last line without a break", "A=1\nB=2", "A=1\nB=2\nTrustMode=TrustByCert\n"},
      {"one line without a break", "A=1", "A=1\r\nTrustMode=TrustByCert\r\n"},
      {"the entry on the last line without a break", "a=1\r\nTrustMode=TrustAll", "a=1\r\nTrustMode=TrustByCert\r\n"},
      // The entry ends with its line at the latest: a carriage return on the next line
      // leaves that line alone.
      {"a carriage return on the next line", "TrustMode=X\nb=2\r\n", "b=2\r\nTrustMode=TrustByCert\n"},
      {"carriage return beyond 256 bytes", "TrustMode=" + std::string(250, 'x') + "\nb=" + std::string(10, 'y') + "\r\n",
       "b=" + std::string(10, 'y') + "\r\nTrustMode=TrustByCert\n"},
      {"a case-sensitive search", "trustmode=TrustAll\r\n", "trustmode=TrustAll\r\nTrustMode=TrustByCert\r\n"},
      {"every old entry goes", "TrustMode=A\r\nx=1\r\nTrustMode=B\r\n", "x=1\r\nTrustMode=TrustByCert\r\n"},
      {"an entry formed by the removal goes", "TrustMoTrustMode=A\r\nde=B\r\nx=1\r\n",
       "x=1\r\nTrustMode=TrustByCert\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.after, withTrustByCertificate(c.before, kWebAgent)) << c.name;
}

TEST(TrustRepair, TheHomePagesElementGoesBeforeTheClosingTag) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  // Only the element and the line end after it go, so the two blanks that indented it stay and the
  // port line ends up with four. Before a closing root tag the new element gets no line end in
  // front, which is why it can follow "<homedeck>" on the same line. In the last case bytes 5 to
  // 28 go first, the joined element starts at 1, and its removal leaves just "o".
  const Case cases[] = {
      {"element replaced", "<homedeck>\r\n  <trustmode>TrustAll</trustmode>\r\n  <port>2381</port>\r\n</homedeck>\r\n",
       "<homedeck>\r\n    <port>2381</port>\r\n<trustmode>TrustByCert</trustmode>\r\n</homedeck>\r\n"},
      {"LF", "<homedeck>\n  <trustmode>TrustAll</trustmode>\n  <port>2381</port>\n</homedeck>\n",
       "<homedeck>\n    <port>2381</port>\n<trustmode>TrustByCert</trustmode>\n</homedeck>\n"},
      {"no element yet", "<homedeck>\r\n<port>1</port>\r\n</homedeck>\r\n",
       "<homedeck>\r\n<port>1</port>\r\n<trustmode>TrustByCert</trustmode>\r\n</homedeck>\r\n"},
      {"no final line break", "<homedeck>\n<port>1</port>\n</homedeck>",
       "<homedeck>\n<port>1</port>\n<trustmode>TrustByCert</trustmode>\n</homedeck>\n"},
      {"nothing after the closing tag is kept", "<homedeck></homedeck><!-- end -->\r\n\r\n",
       "<homedeck><trustmode>TrustByCert</trustmode>\r\n</homedeck>\r\n"},
      {"element over several lines", "<homedeck><trustmode>\r\nTrustAll\r\n</trustmode>\r\n</homedeck>",
       "<homedeck><trustmode>TrustByCert</trustmode>\r\n</homedeck>\r\n"},
      // Without its end tag after it, the old element ends with its line.
      {"element without end tag", "<homedeck>\r\n<trustmode>TrustAll\r\n<a/>\r\n</homedeck>",
       "<homedeck>\r\n<a/>\r\n<trustmode>TrustByCert</trustmode>\r\n</homedeck>\r\n"},
      {"no closing root tag", "<x/>\r\n", "<x/>\r\n<trustmode>TrustByCert</trustmode>\r\n"},
      {"no closing root tag, no final line break", "<x/>", "<x/>\r\n<trustmode>TrustByCert</trustmode>\r\n"},
      {"empty file", "", "<trustmode>TrustByCert</trustmode>\r\n"},
      {"every old element goes", "<homedeck>\n<trustmode>A</trustmode>\n<trustmode>B</trustmode>\n</homedeck>\n",
       "<homedeck>\n<trustmode>TrustByCert</trustmode>\n</homedeck>\n"},
      // Removing the first element joins "<tru" and "stmode>" into another one.
      {"an element formed by the removal goes", "o<tru<trustmode><</trustmode>stmode><</trustmode>",
       "o\r\n<trustmode>TrustByCert</trustmode>\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.after, withTrustByCertificate(c.before, kHomePage)) << c.name;
}

}  // namespace
}  // namespace fixagent
