/*
 * Runs the account functions against a registry file written to a temporary directory that
 * QV_MACHINE names, so the answers come from known accounts and not from the host. The fixture
 * writes the sample machine before each of its tests. A test that needs another state rewrites the
 * file and calls again, relying on the change being seen within the same process. Table-driven
 * cases pair an input with its status and result, and several preset the output to a marker to
 * show that a failed call leaves it alone.
 */
#include "platform/accounts.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/files.h"

namespace platform {
namespace {

// A member server HOST1 of the domain SALES, which also knows the domain LAB by its
// controller but not by its identity.
const std::string kMachine = R"(Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\ComputerName\ComputerName]
"ComputerName"="HOST1"

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows NT\CurrentVersion]
"CurrentVersion"="5.2"
"CurrentBuildNumber"="3790"

[HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation]
"CurrentUser"="Administrator"

[HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation\LocalAccounts]
"Sid"="S-1-5-21-100-200-300"

[HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation\LocalAccounts\Users\Administrator]
"Rid"=dword:000001f4
"PrimaryGroup"=dword:00000201

[HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation\LocalAccounts\Users\Ann]
"Rid"=dword:000003e8
"FullName"="Ann Local"

[HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation\Domains\SALES]
"Sid"="S-1-5-21-11-22-33"
"Controller"="\\\\DC1"

[HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation\Domains\SALES\Users\ann]
"Rid"=dword:00000453
"PrimaryGroup"=dword:00000201
"FullName"="Ann Smith"

[HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation\Domains\SALES\Users\zoe]
"Rid"=dword:00000454

[HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation\Domains\LAB]
"Controller"="labdc"

[HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation\Domains\LAB\Users\tim]
"Rid"=dword:00000460

[HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation\Domains\OLD]
"Sid"="S-1-5-21-7-8-9"
"ControllerStatus"=dword:0000054b
"UserInfoStatus"=dword:00000005
"LookupStatus"=dword:000006fd

[HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation\Domains\OLD\Users\otto]
"Rid"=dword:00000500

[HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation\Domains\GONE]
"Sid"="S-1-5-21-4-5-6"
)";

// Member order matters: env_ takes its value from machine_.path(), so the directory has to be
// declared, and thus constructed, first. Destruction runs in reverse, so the variable's scope ends
// before the directory object goes.
class AccountsTest : public ::testing::Test {
 protected:
  void SetUp() override { setRegistry(kMachine); }
  // Replaces the whole file instead of adding to it. A test that wants the sample machine plus a
  // change passes kMachine with more text appended; passing only a header gives a machine without
  // any keys.
  void setRegistry(const std::string& content) { testsupport::writeFile(machine_.file("registry.reg"), content); }

  testsupport::TempDir machine_;
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
};

// Domain names match in any case. OLD's expected 1355 is its ControllerStatus, 0x54b, handed back
// as the status of the call.
TEST_F(AccountsTest, DomainControllerLookupAnswersAsNetGetDCName) {
  const struct {
    std::string domain;
    long status;
    std::string controller;
  } cases[] = {
      {"SALES", kErrorSuccess, "\\\\DC1"},
      {"sales", kErrorSuccess, "\\\\DC1"},
      {"LAB", kErrorSuccess, "\\\\labdc"},  // backslashes added as Windows writes them
      {"NOWHERE", kNerrDcNotFound, ""},
      {"GONE", kNerrDcNotFound, ""},        // known, but without a controller
      {"OLD", 1355, ""},                    // the domain answers with its own status
      {"BAD*NAME", kErrorInvalidName, ""},
      {"SALES\\x", kErrorInvalidName, ""},
      {"", kErrorInvalidName, ""},
      {std::string(256, 'D'), kErrorInvalidName, ""},
  };
  for (const auto& c : cases) {
    // The marker is set again for each case, so a result left by an earlier success cannot hide a
    // failing call that writes its output.
    std::string controller = "unchanged";
    EXPECT_EQ(c.status, getDomainControllerName(c.domain, &controller)) << c.domain;
    EXPECT_EQ(c.status == kErrorSuccess ? c.controller : "unchanged", controller) << c.domain;
  }
}

TEST_F(AccountsTest, UserInformationComesFromTheServersDatabase) {
  UserInfo info;
  // The server is DC1, the Controller of SALES, so the answer comes from that domain's users: Rid
  // 0x453 is 1107 and PrimaryGroup 0x201 is 513. The local Ann has another id and full name, which
  // would show up a search in the wrong database.
  ASSERT_EQ(kErrorSuccess, getUserInfo("\\\\DC1", "ANN", &info));
  EXPECT_EQ("ann", info.name);  // as the database spells it
  EXPECT_EQ(1107u, info.userId);
  EXPECT_EQ(513u, info.primaryGroupId);
  EXPECT_EQ("Ann Smith", info.fullName);

  // The machine's own name is accepted in any case, with or without leading backslashes. These
  // lookups reach LocalAccounts, where Rid 0x3e8 is 1000.
  for (const std::string server : {"", "HOST1", "\\\\host1"}) {
    ASSERT_EQ(kErrorSuccess, getUserInfo(server, "ann", &info)) << server;
    EXPECT_EQ("Ann", info.name);
    EXPECT_EQ(1000u, info.userId);
    EXPECT_EQ(513u, info.primaryGroupId) << "a user without one has the default primary group";
    EXPECT_EQ("Ann Local", info.fullName);
  }

  // info still holds "Ann Local" from the loop, and zoe has no FullName, so this also shows that a
  // success overwrites the old full name.
  ASSERT_EQ(kErrorSuccess, getUserInfo("DC1", "zoe", &info));
  EXPECT_EQ("", info.fullName);
  // LAB's controller is stored as "labdc", without backslashes, yet the prefixed upper-case form
  // finds it. No Sid is needed for this call, unlike the lookup of LAB\tim by name.
  ASSERT_EQ(kErrorSuccess, getUserInfo("\\\\LABDC", "tim", &info));
  EXPECT_EQ(1120u, info.userId);
}

TEST_F(AccountsTest, UserInformationFailures) {
  const struct {
    std::string server, user;
    long status;
  } cases[] = {
      {"\\\\DC1", "nobody", kNerrUserNotFound},
      {"", "zoe", kNerrUserNotFound},           // a domain user is not a local one
      {"\\\\DC1", "", kNerrUserNotFound},
      {"\\\\DC1", "Users\\ann", kNerrUserNotFound},
      {"\\\\DC9", "ann", kErrorBadNetPath},
      {"\\\\OLD", "otto", kErrorBadNetPath},    // a domain is asked through its controller
  };
  for (const auto& c : cases) {
    UserInfo info;
    info.name = "unchanged";
    EXPECT_EQ(c.status, getUserInfo(c.server, c.user, &info)) << c.server << " " << c.user;
    EXPECT_EQ("unchanged", info.name);
  }
  // A database that refuses to answer, whatever is asked.
  setRegistry(kMachine + "[HKLM\\SOFTWARE\\QvEmulation\\Domains\\OLD]\n\"Controller\"=\"olddc\"\n");
  UserInfo info;
  // The appended block names the OLD key a second time and merges with the first, so
  // UserInfoStatus 5 stays while the key gains a controller to be asked through. otto exists and
  // nobody does not, yet both get the same status: it takes precedence over the search for the
  // user.
  EXPECT_EQ(kErrorAccessDenied, getUserInfo("\\\\olddc", "otto", &info));
  EXPECT_EQ(kErrorAccessDenied, getUserInfo("\\\\olddc", "nobody", &info));
}

// A SID is the Sid of the database that holds the account with the user's Rid appended:
// S-1-5-21-11-22-33 and 0x453 give sub-authorities 21, 11, 22, 33, 1107. The leading 5 is the
// identifier authority and so is checked apart from them. The referenced domain comes back as the
// registry spells it, SALES for "sales".
TEST_F(AccountsTest, NameLookupGivesSidAndReferencedDomain) {
  const struct {
    std::string name;
    std::string domain;
    std::vector<std::uint32_t> subAuthorities;
  } cases[] = {
      {"SALES\\ann", "SALES", {21, 11, 22, 33, 1107}},
      {"sales\\ANN", "SALES", {21, 11, 22, 33, 1107}},
      {"ann", "HOST1", {21, 100, 200, 300, 1000}},  // a bare name is the local account first
      {"HOST1\\ann", "HOST1", {21, 100, 200, 300, 1000}},
      {"zoe", "SALES", {21, 11, 22, 33, 1108}},     // ... then the domains'
  };
  for (const auto& c : cases) {
    Sid sid;
    std::string domain;
    ASSERT_EQ(kErrorSuccess, lookupAccountName(c.name, &sid, &domain)) << c.name;
    EXPECT_EQ(c.domain, domain) << c.name;
    EXPECT_EQ(1, sid.revision);
    EXPECT_EQ((std::array<std::uint8_t, 6>{0, 0, 0, 0, 0, 5}), sid.identifierAuthority);
    EXPECT_EQ(c.subAuthorities, sid.subAuthorities) << c.name;
  }
}

// Both outputs carry markers, because a lookup can fail after it has found the user but before it
// has a complete SID, as with LAB\tim. OLD's LookupStatus 0x6fd is the expected 1789.
TEST_F(AccountsTest, NameLookupFailuresLeaveTheResultsAlone) {
  const struct {
    std::string name;
    long status;
  } cases[] = {
      {"nobody", kErrorNoneMapped},
      {"NOWHERE\\ann", kErrorNoneMapped},
      {"HOST1\\zoe", kErrorNoneMapped},
      {"SALES\\", kErrorNoneMapped},
      {"LAB\\tim", kErrorNoneMapped},  // the machine does not know LAB's identity
      {"OLD\\otto", 1789},              // the database's own answer
      {"", kErrorNoneMapped},
  };
  for (const auto& c : cases) {
    Sid sid;
    sid.subAuthorities = {42};
    std::string domain = "unchanged";
    EXPECT_EQ(c.status, lookupAccountName(c.name, &sid, &domain)) << c.name;
    EXPECT_EQ(std::vector<std::uint32_t>{42}, sid.subAuthorities);
    EXPECT_EQ("unchanged", domain);
  }
}

// Each text replaces the Sid of SALES, and the expected count includes ann's Rid: S-1-5-32 gives
// 32 and 1107, so two. The authority is a 48-bit number stored high byte first, which puts
// 4294967296 (2^32) in the second byte. A sub-authority has 32 bits, so 4294967295 is the largest
// accepted. With 14 in the text the Rid makes 15, the most a SID can hold.
TEST_F(AccountsTest, SidTextForms) {
  const struct {
    std::string text;
    long status;
    std::array<std::uint8_t, 6> authority;
    size_t subAuthorities;
  } cases[] = {
      {"S-1-5-32", kErrorSuccess, {0, 0, 0, 0, 0, 5}, 2},
      {"s-1-0x0000000A0B0C", kErrorSuccess, {0, 0, 0, 0x0a, 0x0b, 0x0c}, 1},
      {"S-1-4294967296-4294967295", kErrorSuccess, {0, 1, 0, 0, 0, 0}, 2},
      {"S-1-5-4294967296", kErrorBadDb, {}, 0},
      {"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14", kErrorSuccess, {0, 0, 0, 0, 0, 5}, 15},
      {"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15", kErrorBadDb, {}, 0},  // no room for the rid
      {"S-1-5--1", kErrorBadDb, {}, 0},
      {"X-1-5", kErrorBadDb, {}, 0},
      {"S-1", kErrorBadDb, {}, 0},
  };
  for (const auto& c : cases) {
    setRegistry(kMachine + "[HKLM\\SOFTWARE\\QvEmulation\\Domains\\SALES]\n\"Sid\"=\"" + c.text + "\"\n");
    Sid sid;
    std::string domain;
    ASSERT_EQ(c.status, lookupAccountName("SALES\\ann", &sid, &domain)) << c.text;
    // After an expected failure there is no SID to examine, and back() on an empty vector would be
    // undefined.
    if (c.status != kErrorSuccess) continue;
    EXPECT_EQ(c.authority, sid.identifierAuthority) << c.text;
    EXPECT_EQ(c.subAuthorities, sid.subAuthorities.size()) << c.text;
    EXPECT_EQ(1107u, sid.subAuthorities.back()) << c.text;
  }
}

TEST_F(AccountsTest, CurrentUserName) {
  std::string name;
  ASSERT_EQ(kErrorSuccess, getCurrentUserName(&name));
  EXPECT_EQ("Administrator", name);
  setRegistry("Windows Registry Editor Version 5.00\n\n[HKLM\\SOFTWARE\\QvEmulation]\n");
  // The emulation key exists here but has no CurrentUser value; that is reported as not found,
  // with no default name put in its place.
  EXPECT_EQ(kErrorFileNotFound, getCurrentUserName(&name));
}

TEST_F(AccountsTest, WellKnownSidsHaveTheirNames) {
  std::string name;
  ASSERT_EQ(kErrorSuccess, lookupAccountSid("S-1-5-32-544", &name));
  EXPECT_EQ("Administrators", name);
  EXPECT_EQ(kErrorNoneMapped, lookupAccountSid("S-1-5-32-999", &name));
  // A machine of another language names the group otherwise, or not at all.
  setRegistry(kMachine + "\n[HKLM\\SOFTWARE\\QvEmulation\\WellKnownAccounts]\n"
                         "\"S-1-5-32-544\"=\"Administratoren\"\n\"S-1-5-18\"=\"\"\n");
  // The registry's entry for a SID wins over the built-in name that the first lookup returned.
  ASSERT_EQ(kErrorSuccess, lookupAccountSid("S-1-5-32-544", &name));
  EXPECT_EQ("Administratoren", name);
  EXPECT_EQ(kErrorNoneMapped, lookupAccountSid("S-1-5-18", &name));
}

// Needs no machine, hence no fixture. An authority below 2^32 is written in decimal, a larger one
// as 0x and twelve hexadecimal digits. The sub-authority 4294967295 would come out as -1 if it
// were formatted as signed.
TEST(SidText, AsConvertSidToStringSidWritesIt) {
  Sid domainUser;
  domainUser.identifierAuthority = {0, 0, 0, 0, 0, 5};
  domainUser.subAuthorities = {21, 11, 22, 4294967295u, 1107};
  EXPECT_EQ("S-1-5-21-11-22-4294967295-1107", sidToText(domainUser));
  Sid wideAuthority;
  wideAuthority.identifierAuthority = {0, 1, 0, 0, 0, 0};
  EXPECT_EQ("S-1-0x000100000000", sidToText(wideAuthority));
}

TEST_F(AccountsTest, ComputerName) {
  std::string name;
  ASSERT_EQ(kErrorSuccess, getComputerName(&name));
  EXPECT_EQ("HOST1", name);
  setRegistry("Windows Registry Editor Version 5.00\n");
  // A valid file without the name gives "not found", while a file lacking the header line gives a
  // database error, so callers can tell the two apart.
  EXPECT_EQ(kErrorFileNotFound, getComputerName(&name));
  setRegistry("not a registry\n");
  EXPECT_EQ(kErrorBadDb, getComputerName(&name));
}

// On a machine without accounts each function reports absence with its own code, but an unreadable
// registry gives kErrorBadDb from all four called below. Absence must not mask a broken file.
TEST_F(AccountsTest, MachinesWithoutAccountsOrWithABrokenRegistry) {
  setRegistry("Windows Registry Editor Version 5.00\n");
  Sid sid;
  std::string text;
  UserInfo info;
  EXPECT_EQ(kNerrDcNotFound, getDomainControllerName("SALES", &text));
  EXPECT_EQ(kNerrUserNotFound, getUserInfo("", "ann", &info));
  EXPECT_EQ(kErrorNoneMapped, lookupAccountName("ann", &sid, &text));

  setRegistry("not a registry\n");
  EXPECT_EQ(kErrorBadDb, getDomainControllerName("SALES", &text));
  EXPECT_EQ(kErrorBadDb, getUserInfo("", "ann", &info));
  EXPECT_EQ(kErrorBadDb, lookupAccountName("ann", &sid, &text));
  EXPECT_EQ(kErrorBadDb, getCurrentUserName(&text));
}

}  // namespace
}  // namespace platform
