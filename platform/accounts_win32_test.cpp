// The Win32 side of the account functions, on the machine's own accounts (under Wine in the
// Windows build).
//
// Wine only stubs the network-management calls behind getUserInfo (NetUserGetInfo at level
// 3) and getDomainControllerName (NetGetDCName), and NetLocalGroupAddMembers that the
// programs run through "net": they answer without a database behind them, so there is no
// contract to check there. The emulated machine's tests cover what the programs make of
// their answers.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/accounts.h"
#include "testsupport/files.h"

namespace platform {
namespace {

class AccountsWin32Test : public ::testing::Test {
 protected:
  // The real machine, whatever the environment of the test run says.
  testsupport::ScopedEnv noMachine_{"QV_MACHINE", std::nullopt};
};

TEST_F(AccountsWin32Test, WellKnownSidsHaveTheirNames) {
  std::string name;
  ASSERT_EQ(kErrorSuccess, lookupAccountSid("S-1-5-32-544", &name));
  EXPECT_EQ("Administrators", name);
  ASSERT_EQ(kErrorSuccess, lookupAccountSid("S-1-5-18", &name));
  EXPECT_EQ("SYSTEM", name);
  EXPECT_EQ(1337, lookupAccountSid("not a SID", &name));  // ERROR_INVALID_SID
}

TEST_F(AccountsWin32Test, TheCurrentUserMapsToALocalSidAndBack) {
  std::string user;
  ASSERT_EQ(kErrorSuccess, getCurrentUserName(&user));
  ASSERT_FALSE(user.empty());
  std::string computer;
  ASSERT_EQ(kErrorSuccess, getComputerName(&computer));
  ASSERT_FALSE(computer.empty());

  Sid sid;
  std::string domain;
  ASSERT_EQ(kErrorSuccess, lookupAccountName(user, &sid, &domain));
  EXPECT_EQ(0, _stricmp(computer.c_str(), domain.c_str())) << domain;
  const std::string text = sidToText(sid);
  EXPECT_EQ(0u, text.rfind("S-1-5-21-", 0)) << text;  // an account of the machine's own domain
  std::string name;
  ASSERT_EQ(kErrorSuccess, lookupAccountSid(text, &name));
  EXPECT_EQ(0, _stricmp(user.c_str(), name.c_str())) << name;

  Sid untouched;
  untouched.subAuthorities = {7};
  domain = "kept";
  EXPECT_EQ(kErrorNoneMapped, lookupAccountName("QvNoSuchAccount", &untouched, &domain));
  EXPECT_EQ(std::vector<std::uint32_t>{7}, untouched.subAuthorities);
  EXPECT_EQ("kept", domain);
}

}  // namespace
}  // namespace platform
