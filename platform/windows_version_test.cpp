/*
 * Writes small registry files into a temporary machine directory and checks the packed number
 * windowsVersion derives from them. Each setRegistry call replaces the previous content, and the
 * next windowsVersion call has to see the new one.
 */
#include "platform/windows_version.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/files.h"

namespace platform {
namespace {

class WindowsVersionTest : public ::testing::Test {
 protected:
  void setRegistry(const std::string& content) { testsupport::writeFile(machine_.file("registry.reg"), content); }

  // Must stay declared before env_, whose initializer reads machine_.path().
  testsupport::TempDir machine_;
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
};

TEST_F(WindowsVersionTest, PackedAsGetVersionPacksIt) {
  setRegistry("Windows Registry Editor Version 5.00\n\n"
              "[HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\n"
              "\"CurrentVersion\"=\"5.2\"\n\"CurrentBuildNumber\"=\"3790\"\n");
  // 3790 is 0x0ece in the high word; minor 2 and major 5 make 0x0205.
  EXPECT_EQ(0x0ece0205u, windowsVersion());
  EXPECT_TRUE(isNtFamily(windowsVersion()));

  setRegistry("Windows Registry Editor Version 5.00\n\n"
              "[HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion]\n\"VersionNumber\"=\"4.10.2222\"\n");
  // Minor 10 is 0x0a above major 4; build 2222 is dropped and bit 31 marks the family.
  EXPECT_EQ(0x80000a04u, windowsVersion());
  EXPECT_FALSE(isNtFamily(windowsVersion()));

  // An NT key beside the older one decides; a registry naming neither is taken as NT.
  setRegistry("Windows Registry Editor Version 5.00\n\n"
              "[HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion]\n\"VersionNumber\"=\"4.10.2222\"\n"
              "[HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\n");
  // The NT key has no values, yet its presence alone keeps VersionNumber from being consulted.
  EXPECT_TRUE(isNtFamily(windowsVersion()));
  setRegistry("Windows Registry Editor Version 5.00\n");
  EXPECT_TRUE(isNtFamily(windowsVersion()));
}

}  // namespace
}  // namespace platform
