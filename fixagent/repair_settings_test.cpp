/*
 * Checks the reading of settings at three depths: whole inputs through readRepairSettings, single
 * searches through extractElement, and escapes through decodeCommunity. The larger tests are
 * tables, and their loops print the input of a failing row. Many inputs are fragments rather than
 * complete documents, which is enough because values are found by substring search alone.
 */
#include "fixagent/repair_settings.h"

#include <gtest/gtest.h>

namespace fixagent {
namespace {

// A raw string, so the backslash in the account name stands for itself. The "readonly" hosts are
// there to lose against "hostonly", which is tried earlier.
const std::string kFullInput = R"(<?xml version="1.0"?>
<fixagent>
  <cert-cn>cms.example.com</cert-cn>
  <snmp>
    <hostnames use="hostonly">cms1,cms2</hostnames>
    <hostnames use="readonly">ignored</hostnames>
    <community-string type="read">pub$6Cic+ro</community-string>
  </snmp>
  <admin><password-hash>0123456789abcdef0123456789abcdef</password-hash>
         <verify-hash>fedcba9876543210fedcba9876543210</verify-hash></admin>
  <ssh type="user">SALES\ann,bob</ssh>
  <ssh-hostnames>cms1,cms2</ssh-hostnames>
</fixagent>
)";

TEST(RepairSettings, ReadsEveryValue) {
  const RepairSettings settings = readRepairSettings(kFullInput);
  EXPECT_EQ("cms.example.com", settings.certificateName);
  EXPECT_EQ("cms1,cms2", settings.snmpHosts);
  EXPECT_EQ(kSnmpTrapDestination | kSnmpPermittedManager, settings.snmpMode);
  // "$6C" is 6 * 16 + 12 = 108, the letter l, and "+" is the space.
  EXPECT_EQ("public ro", settings.community);
  EXPECT_EQ("0123456789abcdef0123456789abcdef", settings.passwordHash);
  EXPECT_EQ("fedcba9876543210fedcba9876543210", settings.verifyHash);
  // The input has no host element, so the search for host names fails first and the user names are
  // taken.
  EXPECT_EQ(kSshUserMode, settings.sshMode);
  EXPECT_EQ("SALES\\ann,bob", settings.sshNames);
  EXPECT_EQ("cms1,cms2", settings.sshHostNames);
  EXPECT_TRUE(settings.anyFound());
}

TEST(RepairSettings, HostQualifiersAreTriedInOrderAndGiveTheMode) {
  struct Case {
    const char* input;
    const char* hosts;
    int mode;
  };
  // In the first row "readonly" comes first in the text, yet "both" wins, because the order of the
  // qualifier table rules. Mode 3 is both bits, 1 | 2; mode 2 is the permitted manager alone.
  // Without hosts the mode stays 0, even though an snmp element is present.
  const Case cases[] = {
      {R"(<snmp><hostnames use="readonly">r</hostnames><hostnames use="both">b</hostnames></snmp>)", "b", 3},
      {R"(<snmp><hostnames use="readonly">r</hostnames></snmp>)", "r", 2},
      // An empty value counts as absent, so the next qualifier is tried.
      {R"(<snmp><hostnames use="both"></hostnames><hostnames use="readonly">r</hostnames></snmp>)", "r", 2},
      {R"(<snmp><community-string type="read">c</community-string></snmp>)", "", 0},
  };
  for (const Case& c : cases) {
    const RepairSettings settings = readRepairSettings(c.input);
    EXPECT_EQ(c.hosts, settings.snmpHosts) << c.input;
    EXPECT_EQ(c.mode, settings.snmpMode) << c.input;
  }
}

TEST(RepairSettings, HostModeSshNamesWinOverUserMode) {
  // The user element stands first in the text, so a reader that took the first match would fail
  // here.
  const RepairSettings settings =
      readRepairSettings(R"(<ssh type="user">ann</ssh><ssh type="host">root</ssh>)");
  EXPECT_EQ(kSshHostMode, settings.sshMode);
  EXPECT_EQ("root", settings.sshNames);
  // The SSH names alone are nothing to repair.
  EXPECT_FALSE(settings.anyFound());
}

TEST(RepairSettings, ExtractElementBySubstringSearch) {
  struct Case {
    const char* text;
    const char* name;
    const char* qualifier;
    size_t capacity;
    std::optional<std::string> value;
  };
  // Capacity 6 takes five characters and a terminator. In "a</b>c>" the "</" is at 1 and the first
  // ">" at 4, so no value lies between them. The unclosed "<b>" does no harm, since nesting is not
  // looked at.
  const Case cases[] = {
      {"<a>x</a>", "a", nullptr, 10, "x"},
      {"<A>x</A>", "a", nullptr, 10, std::nullopt},        // the search is case-sensitive
      {"<b><a>x</a>", "a", nullptr, 10, "x"},
      {"<a q=1>x</a>", "a", "q=2", 10, std::nullopt},       // missing qualifier
      {"<a>y</a><a q=1>x</a>", "a", "q=1", 10, "x"},      // the qualifier after the name
      {"<a>12345</a>", "a", nullptr, 6, "12345"},
      {"<a>123456</a>", "a", nullptr, 6, std::nullopt},   // no room for the terminator
      {"<a></a>", "a", nullptr, 10, std::nullopt},         // empty
      {"<a>x", "a", nullptr, 10, std::nullopt},            // no "</"
      {"a</b>c>", "a", nullptr, 10, std::nullopt},         // "</" before ">"
      {"<a>two\nlines</a>", "a", nullptr, 20, "two\nlines"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> qualifier;
    // A std::string must not be built from a null pointer, so the optional stays empty for rows
    // without a qualifier.
    if (c.qualifier != nullptr) qualifier = c.qualifier;
    EXPECT_EQ(c.value, extractElement(c.text, c.name, qualifier, c.capacity)) << c.text;
  }
}

TEST(RepairSettings, UpperCaseElementNamesAreNotFound) {
  EXPECT_FALSE(readRepairSettings("<CERT-CN>cms</CERT-CN><SSH-HOSTNAMES>a</SSH-HOSTNAMES>").anyFound());
}

TEST(RepairSettings, OnlyTheFirst2500BytesAreSeen) {
  // The first element is 20 bytes long, so with 2480 blanks the second one starts exactly at the
  // limit of 2500.
  const std::string padding(2480, ' ');
  const RepairSettings beyond = readRepairSettings("<cert-cn>c</cert-cn>" + padding + "<ssh-hostnames>h</ssh-hostnames>");
  EXPECT_EQ("c", beyond.certificateName);
  EXPECT_EQ("", beyond.sshHostNames);
  // A value may not end after the limit either.
  EXPECT_EQ("", readRepairSettings(std::string(2490, ' ') + "<cert-cn>cms</cert-cn>").certificateName);
  // The element is 22 bytes long. After 2478 blanks it ends exactly at byte 2500 and is read;
  // after 2490 the text is cut behind the "c" of "cms", so no "</" is found.
  EXPECT_EQ("cms", readRepairSettings(std::string(2478, ' ') + "<cert-cn>cms</cert-cn>").certificateName);
}

TEST(RepairSettings, CommunityDecoding) {
  struct Case {
    const char* encoded;
    std::string decoded;
  };
  // An escape needs the "$" and two more characters, so "x$4" stays unchanged. In the last row 'z'
  // counts 19, and (19 << 4) + 1 = 305 keeps only 305 - 256 = 49 in a byte, the digit 1.
  const Case cases[] = {
      {"pub$6Cic+ro", "public ro"},
      {"$41$6a$6A", "Ajj"},    // letters of either case give 10 to 15
      {"a+b+", "a b "},
      {"x$4", "x$4"},          // too short to be an escape
      {"x$", "x$"},
      {"$2B$24", "+$"},        // decoded characters are not decoded again
      {"ab$00cd", "ab"},       // a decoded NUL ends the text
      {"$z1", "1"},            // any other character: its low four bits plus 9, (19 << 4) + 1 in a byte
  };
  for (const Case& c : cases) EXPECT_EQ(c.decoded, decodeCommunity(c.encoded)) << c.encoded;
}

}  // namespace
}  // namespace fixagent
