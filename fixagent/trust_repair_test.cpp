#include "fixagent/trust_repair.h"

#include <gtest/gtest.h>

namespace fixagent {
namespace {

TEST(TrustRepair, TheWebAgentsEntryMovesToTheEndWithTrustByCertificate) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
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
      // No carriage return within 256 bytes: the entry ends with its line.
      {"line feeds only", "a=1\nTrustMode=TrustAll\nb=2\n", "a=1\nb=2\nTrustMode=TrustByCert\r\n"},
      {"last line without a break", "a=1\r\nTrustMode=TrustAll", "a=1\r\nTrustMode=TrustByCert\r\n"},
      {"carriage return beyond 256 bytes", "TrustMode=" + std::string(250, 'x') + "\nb=" + std::string(10, 'y') + "\r\n",
       "b=" + std::string(10, 'y') + "\r\nTrustMode=TrustByCert\r\n"},
      {"a case-sensitive search", "trustmode=TrustAll\r\n", "trustmode=TrustAll\r\nTrustMode=TrustByCert\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.after, withTrustByCertificate(c.before, kWebAgent)) << c.name;
}

TEST(TrustRepair, TheHomePagesElementGoesBeforeTheClosingTag) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"element replaced", "<homedeck>\r\n  <trustmode>TrustAll</trustmode>\r\n  <port>2381</port>\r\n</homedeck>\r\n",
       "<homedeck>\r\n    <port>2381</port>\r\n<trustmode>TrustByCert</trustmode>\r\n</homedeck>\r\n"},
      {"no element yet", "<homedeck>\r\n<port>1</port>\r\n</homedeck>\r\n",
       "<homedeck>\r\n<port>1</port>\r\n<trustmode>TrustByCert</trustmode>\r\n</homedeck>\r\n"},
      {"nothing after the closing tag is kept", "<homedeck></homedeck><!-- end -->\r\n\r\n",
       "<homedeck><trustmode>TrustByCert</trustmode>\r\n</homedeck>\r\n"},
      {"element over several lines", "<homedeck><trustmode>\r\nTrustAll\r\n</trustmode>\r\n</homedeck>",
       "<homedeck><trustmode>TrustByCert</trustmode>\r\n</homedeck>\r\n"},
      // Without its end tag after it, the old element ends with its line.
      {"element without end tag", "<homedeck>\r\n<trustmode>TrustAll\r\n<a/>\r\n</homedeck>",
       "<homedeck>\r\n<a/>\r\n<trustmode>TrustByCert</trustmode>\r\n</homedeck>\r\n"},
      {"no closing root tag", "<x/>\r\n", "<x/>\r\n<trustmode>TrustByCert</trustmode>\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.after, withTrustByCertificate(c.before, kHomePage)) << c.name;
}

}  // namespace
}  // namespace fixagent
