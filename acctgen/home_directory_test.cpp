#include "acctgen/home_directory.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "platform/system_messages.h"
#include "testsupport/files.h"

namespace acctgen {
namespace {

using testsupport::writeFile;

const std::string kAnnSid = "S-1-5-21-11-22-33-1107";     // profile C:\cygwin\home\ann
const std::string kBobSid = "S-1-5-21-100-200-300-1003";  // profile %SystemDrive%\Documents and Settings\bob
const std::string kAdminSid = "S-1-5-21-100-200-300-500";  // profile folder not on disk

// HOST1 of the bundled fixture, with Cygwin's /home in C:\cygwin\home.
class HomeDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<std::string> fixture = testsupport::readFile(QV_ACCTGEN_TESTDATA "/member_server.reg");
    ASSERT_TRUE(fixture.has_value());
    fixture_ = *fixture;
    setRegistry("");
    testsupport::makeDirectories(onDisk("cygwin/home/ann"));
    testsupport::makeDirectories(onDisk("Documents and Settings/bob"));
  }
  // The fixture with more sections after it.
  void setRegistry(const std::string& extra) { writeFile(machine_.file("registry.reg"), fixture_ + extra); }
  std::string onDisk(const std::string& relative) { return machine_.file("drive_c/" + relative); }

  // Runs settleHomeDirectory; returns the home, or "failed: " and the message.
  std::string settle(const std::string& sid, const std::string& root = "C:\\cygwin\\home") {
    std::ostringstream err;
    std::string home = "unset";
    if (!settleHomeDirectory(root, sid, "Bob", &home, err)) {
      EXPECT_EQ("unset", home);
      return "failed: " + err.str();
    }
    EXPECT_EQ("", err.str());
    return home;
  }

  std::string fixture_;
  testsupport::TempDir machine_;
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
  testsupport::ScopedEnv systemDrive_{"SystemDrive", "C:"};
};

TEST_F(HomeDirectoryTest, HomeRootFromTheMountTable) {
  std::ostringstream err;
  std::string root;
  ASSERT_TRUE(readHomeRoot(&root, err));
  EXPECT_EQ("C:\\cygwin\\home", root);
  EXPECT_EQ("", err.str());
}

TEST_F(HomeDirectoryTest, HomeRootFailures) {
  const std::string mountKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Cygnus Solutions\\Cygwin\\mounts v2\\/home]\n";
  // The texts come from the host's own table (Wine's differ from Windows').
  const std::optional<std::string> notFound = platform::systemErrorText(2);
  const std::optional<std::string> corrupt = platform::systemErrorText(1009);
  ASSERT_TRUE(notFound.has_value());
  ASSERT_TRUE(corrupt.has_value());
  const struct {
    std::string registry;  // replaces the fixture when it is not a section to add
    std::string message;
  } cases[] = {
      {"[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Cygnus Solutions]\n",
       "Open Registry Error.\n" + *notFound + "\n"},
      {mountKey + "\"native\"=-\n", "read key value error\n"},
      {mountKey + "\"native\"=dword:00000001\n", "read key value error\n"},
      {"[broken\n", "Open Registry Error.\n" + *corrupt + "\n"},
  };
  for (const auto& c : cases) {
    setRegistry("\n" + c.registry);
    std::ostringstream err;
    std::string root = "unset";
    EXPECT_FALSE(readHomeRoot(&root, err)) << c.registry;
    EXPECT_EQ(c.message, err.str()) << c.registry;
  }
}

TEST_F(HomeDirectoryTest, ProfileInsideAndOutsideTheHomeRoot) {
  EXPECT_EQ("/home\\ann", settle(kAnnSid));
  EXPECT_EQ("C:\\Documents and Settings\\bob", settle(kBobSid));
  // The root is recognised in any letter case.
  EXPECT_EQ("/home\\ann", settle(kAnnSid, "c:\\CYGWIN\\Home"));
  // A root that is only a prefix of the folder's parent still counts.
  testsupport::makeDirectories(onDisk("cygwin/homes/x"));
  setRegistry("[HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + kAnnSid +
              "]\n\"ProfileImagePath\"=\"C:\\\\cygwin\\\\homes\\\\x\"\n");
  EXPECT_EQ("/homes\\x", settle(kAnnSid));
}

TEST_F(HomeDirectoryTest, DefaultHomeIsMadeUnderTheHomeRoot) {
  EXPECT_FALSE(testsupport::fileExists(onDisk("cygwin/home/vantorixssh")));
  // A profile folder that is not on disk, no SID, and a SID without a profile.
  for (const std::string& sid : {kAdminSid, std::string(), std::string("S-1-5-21-9-9-9-9")}) {
    EXPECT_EQ("/home\\vantorixssh", settle(sid)) << sid;
    EXPECT_TRUE(testsupport::listNames(onDisk("cygwin/home/vantorixssh")).empty());
  }
  EXPECT_EQ((std::vector<std::string>{"ann", "vantorixssh"}), testsupport::listNames(onDisk("cygwin/home")));
}

TEST_F(HomeDirectoryTest, DefaultHomeThatCannotBeMade) {
  writeFile(onDisk("cygwin/home/vantorixssh"), "a file in the way");
  EXPECT_EQ("failed: Can't create home directory C:\\cygwin\\home\\vantorixssh for user Bob\n", settle(kAdminSid));
  // Only the one directory is made, never the root above it.
  EXPECT_EQ("failed: Can't create home directory C:\\nocygwin\\home\\vantorixssh for user Bob\n",
            settle("", "C:\\nocygwin\\home"));
  EXPECT_FALSE(testsupport::fileExists(onDisk("nocygwin")));
}

TEST_F(HomeDirectoryTest, ProfileWithoutItsPath) {
  setRegistry("[HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + kBobSid +
              "]\n\"ProfileImagePath\"=-\n");
  EXPECT_EQ("failed: read key value error\n", settle(kBobSid));
  EXPECT_FALSE(testsupport::fileExists(onDisk("cygwin/home/vantorixssh")));
}

}  // namespace
}  // namespace acctgen
