/*
 * Checks the entry formatters against complete expected strings, so a moved separator or line
 * break fails, and checks userIdHash by worked sums and by its range. The NT cases start from one
 * shared entry and change only the fields under test.
 */
#include "acctgen/account_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace acctgen {
namespace {

// Returns a fresh copy with every optional field filled, so each case can clear or replace fields
// without affecting another.
NtEntry domainEntry() {
  NtEntry entry;
  entry.name = "SALES\\ann";
  entry.uid = 1107;
  entry.gid = 10513;
  entry.fullName = "Ann Smith";
  entry.referencedDomain = "SALES";
  entry.windowsUser = "ann";
  entry.sid = "S-1-5-21-11-22-33-1107";
  entry.home = "/home/ann";
  return entry;
}

TEST(AccountEntryTest, NtEntryFieldsAndComment) {
  EXPECT_EQ(
      "\nSALES\\ann:unused_by_nt/2000/xp:1107:10513:Ann Smith,U-SALES\\ann,S-1-5-21-11-22-33-1107:"
      "/home/ann:/bin/switch",
      formatNtEntry(domainEntry()));

  // No full name, no SID, no referenced domain: the comment is just U- and the user.
  NtEntry bare = domainEntry();
  bare.fullName.clear();
  bare.referencedDomain.clear();
  bare.sid.clear();
  EXPECT_EQ("\nSALES\\ann:unused_by_nt/2000/xp:1107:10513:U-ann:/home/ann:/bin/switch", formatNtEntry(bare));

  // Home and SID stay as domainEntry set them, which is why the expected text still holds ann's.
  NtEntry local = domainEntry();
  local.name = "bob";
  local.fullName.clear();
  local.referencedDomain = "HOST1";
  local.windowsUser = "Bob";
  // The largest 32-bit value must print as unsigned, not as -1.
  local.uid = 4294967295u;
  local.gid = 513;
  EXPECT_EQ("\nbob:unused_by_nt/2000/xp:4294967295:513:U-HOST1\\Bob,S-1-5-21-11-22-33-1107:/home/ann:/bin/switch",
            formatNtEntry(local));
}

TEST(AccountEntryTest, EntriesOutsideTheNtFamily) {
  EXPECT_EQ("admin:use_crypt:500:544:Administrator:/home/admin:/bin/bash\n", administratorEntry("/home/"));
  EXPECT_EQ("admin:use_crypt:500:544:Administrator:/u/admin:/bin/bash\n", administratorEntry("/u/"));
  EXPECT_EQ("ann:use_crypt:696:544:ann:/home/ann:/bin/bash\n", currentUserEntry("ann", 696, "/home/"));
}

TEST(AccountEntryTest, UserIdHash) {
  // 65 + 78 * 64 + 78 * 4096 = 324545; 324545 mod 499 = 195.
  EXPECT_EQ(696u, userIdHash("ann"));
  // Upper and mixed case must give the same uid as "ann".
  EXPECT_EQ(696u, userIdHash("ANN"));
  EXPECT_EQ(696u, userIdHash("aNn"));
  // 65 is below 499, so the remainder leaves it unchanged.
  EXPECT_EQ(501u + 65u, userIdHash("A"));
  // With no characters the sum stays 0, which gives the lowest uid.
  EXPECT_EQ(501u, userIdHash(""));
  // Shifts go round after 24 bits: the fifth character is shifted by 24, the sixth by 5.
  EXPECT_EQ((65u + (65u << 6) + (65u << 12) + (65u << 18) + (65u << 24) + (65u << 5)) % 499 + 501,
            userIdHash("AAAAAA"));
  // A byte above 127 counts as negative, in 32-bit unsigned arithmetic.
  EXPECT_EQ((static_cast<std::uint32_t>(-61) + (static_cast<std::uint32_t>(-87) << 6)) % 499 + 501,
            userIdHash("\xc3\xa9"));
  // These names are checked for range only: 300 letters make the sum wrap past 32 bits, and the
  // last name has only negative bytes.
  const std::vector<std::string> names = {"Administrator", "x", std::string(300, 'z'), "\xff\xfe\x80"};
  for (const std::string& name : names) {
    const std::uint32_t uid = userIdHash(name);
    EXPECT_GE(uid, 501u) << name;
    EXPECT_LE(uid, 999u) << name;
  }
}

}  // namespace
}  // namespace acctgen
