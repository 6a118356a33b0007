/*
 * Builds SIDs by hand and compares their text, from one without sub-authorities to one with
 * fifteen.
 */
#include "acctgen/sid_string.h"

#include <gtest/gtest.h>

namespace acctgen {
namespace {

// Leaves the revision at its default; a test that needs another sets it afterwards.
platform::Sid makeSid(std::array<std::uint8_t, 6> authority, std::vector<std::uint32_t> subAuthorities) {
  platform::Sid sid;
  sid.identifierAuthority = authority;
  sid.subAuthorities = std::move(subAuthorities);
  return sid;
}

TEST(SidStringTest, AuthorityAndSubAuthoritiesInDecimal) {
  EXPECT_EQ("S-1-5-21-11-22-33-1107", sidString(makeSid({0, 0, 0, 0, 0, 5}, {21, 11, 22, 33, 1107})));
  // The largest 32-bit value must come out unsigned, not as -1.
  EXPECT_EQ("S-1-5-4294967295-0", sidString(makeSid({0, 0, 0, 0, 0, 5}, {4294967295u, 0})));
  EXPECT_EQ("S-1-0", sidString(makeSid({0, 0, 0, 0, 0, 0}, {})));
  // Only the authority's last byte is written, and the revision is always 1.
  platform::Sid odd = makeSid({0, 0, 0, 0, 1, 0x10}, {7});
  odd.revision = 2;
  // 0x10 is written as 16, and the 1 in the byte before it leaves no trace.
  EXPECT_EQ("S-1-16-7", sidString(odd));
}

TEST(SidStringTest, LongestSid) {
  // Fifteen is the most sub-authorities a Windows SID can have.
  const std::vector<std::uint32_t> fifteen(15, 4294967295u);
  std::string expected = "S-1-255";
  for (int i = 0; i < 15; ++i) expected += "-4294967295";
  EXPECT_EQ(expected, sidString(makeSid({0, 0, 0, 0, 0, 255}, fifteen)));
}

}  // namespace
}  // namespace acctgen
