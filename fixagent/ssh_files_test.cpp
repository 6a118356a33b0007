// The SSH repair's file steps on HOST3 of ssh_server.reg: the password file, the server
// configuration and the host-based trust files.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixagent/program_fixture.h"
#include "fixagent/ssh_repair.h"
#include "testsupport/files.h"

namespace fixagent {
namespace {

using Codes = std::vector<ResultCode>;

class SshFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::writeFile(machine_.file("registry.reg"), fixture("ssh_server.reg"));
    testsupport::makeDirectories(etc(""));
  }
  std::string etc(const std::string& name) const { return machine_.file("drive_c/cygwin/etc/" + name); }
  void writeEtc(const std::string& name, const std::string& content) { testsupport::writeFile(etc(name), content); }
  std::optional<std::string> readEtc(const std::string& name) const { return testsupport::readFile(etc(name)); }

  testsupport::TempDir machine_;
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
  RepairResults results_;
};

TEST(SshNames, AtMostTwoSplitAtTheFirstComma) {
  EXPECT_EQ((std::vector<std::string>{"ann"}), sshNames("ann"));
  EXPECT_EQ((std::vector<std::string>{"ann", "SALES\\bob"}), sshNames("ann,SALES\\bob"));
  EXPECT_EQ((std::vector<std::string>{"a", "b,c"}), sshNames("a,b,c"));
  EXPECT_EQ((std::vector<std::string>{"", "b"}), sshNames(",b"));
}

TEST_F(SshFilesTest, DuplicateEntriesGoAndTheLastStays) {
  writeEtc("passwd",
           "ann:x:1:1:first:/home/ann:/bin/switch\n"
           "root:x:0:0::/root:/bin/sh\n"
           "ANN:x:2:1:second:/home/ann:/bin/switch\n"
           "annabel:x:3:1::/home/annabel:/bin/switch\n"
           "no colon on this line ann\n"
           "Ann:x:4:1:last:/home/ann:/bin/switch");
  EXPECT_TRUE(tidyPasswordFile("ann", &results_));
  EXPECT_EQ(Codes{kDuplicatePasswordEntriesRemoved}, results_.codes());
  EXPECT_EQ(
      "root:x:0:0::/root:/bin/sh\n"
      "annabel:x:3:1::/home/annabel:/bin/switch\n"
      "no colon on this line ann\n"
      "Ann:x:4:1:last:/home/ann:/bin/switch",
      readEtc("passwd"));
  // One entry left, in the right home: nothing to do.
  EXPECT_FALSE(tidyPasswordFile("ann", &results_));
  EXPECT_EQ(1u, results_.codes().size());
}

TEST_F(SshFilesTest, TheHomeTakesTheNameOfTheProfileFolder) {
  const std::string bobLine = "SALES\\bob:unused_by_nt/2000/xp:1108:10513:U-SALES\\bob,S-1-5-21-11-22-33-1108:";
  struct Case {
    const char* name;
    std::string before;
    std::string after;  // empty: unchanged
  };
  const Case cases[] = {
      {"the default home", bobLine + "/home/vantorixssh:/bin/switch\n", bobLine + "/home/bob.SALES:/bin/switch\n"},
      {"already there, other case", bobLine + "/home/BOB.sales:/bin/switch\n", ""},
      {"a home outside /home", bobLine + "/cygdrive/C/x:/bin/switch\n", ""},
      // Only the name's own line is looked at for its home.
      {"no home on its line", bobLine + "\nother:x:1:1::/home/other:/bin/sh\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeEtc("passwd", c.before);
    EXPECT_EQ(!c.after.empty(), tidyPasswordFile("SALES\\bob", &results_));
    EXPECT_EQ(c.after.empty() ? c.before : c.after, readEtc("passwd"));
  }
  // ann's profile folder carries her name: her home stays as acctgen made it.
  writeEtc("passwd", "ann:x:1003:513::/home/vantorixssh:/bin/switch\n");
  EXPECT_FALSE(tidyPasswordFile("ann", &results_));
  EXPECT_TRUE(results_.codes().empty());
}

TEST_F(SshFilesTest, APasswordFileIsKeptWholePastAnyLength) {
  std::string others;
  for (int i = 0; others.size() < 40000; ++i) others += "user" + std::to_string(i) + ":x:1:1::/home/u:/bin/sh\n";
  writeEtc("passwd", "ann:x:1:1::/home/ann:/bin/sh\n" + others + "ann:x:2:1::/home/ann:/bin/sh\n");
  EXPECT_TRUE(tidyPasswordFile("ann", &results_));
  EXPECT_EQ(others + "ann:x:2:1::/home/ann:/bin/sh\n", readEtc("passwd"));
}

TEST_F(SshFilesTest, ServerOption) {
  struct Case {
    const char* name;
    std::string before;
    bool done;
    std::string after;  // empty: unchanged
  };
  const Case cases[] = {
      {"commented line made active", "Port 22\r\n#HostbasedAuthentication no\r\nX 1\r\n", true,
       "Port 22\r\nHostbasedAuthentication yes\r\nX 1\r\n"},
      {"other value replaced", "HostbasedAuthentication no\nX 1\n", true, "HostbasedAuthentication yes\nX 1\n"},
      {"already active", "Port 22\r\nHostbasedAuthentication yes\r\n", true, ""},
      {"active at the start", "HostbasedAuthentication yes", true, ""},
      {"no such keyword", "Port 22\r\n", false, ""},
      {"last line without a line feed", "Port 22\r\nHostbasedAuthentication no", false, ""},
      {"commented wanted line", "#HostbasedAuthentication yes\r\n", true, "HostbasedAuthentication yes\r\n"},
      // Only a line that is the option counts, and a line reported as set is active.
      {"commented twice", "##HostbasedAuthentication no\n", true, "HostbasedAuthentication yes\n"},
      {"commented with a blank", "# HostbasedAuthentication yes\n", true, "HostbasedAuthentication yes\n"},
      {"the word inside a comment sentence", "# Set HostbasedAuthentication below\nX 1\n", false, ""},
      {"a comment sentence before the option", "# HostbasedAuthentication is off\n#HostbasedAuthentication no\n",
       true, "HostbasedAuthentication yes\n#HostbasedAuthentication no\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeEtc("sshd_config", c.before);
    EXPECT_EQ(c.done, setServerOption("HostbasedAuthentication", "yes", &results_));
    EXPECT_EQ(c.after.empty() ? c.before : c.after, readEtc("sshd_config"));
  }
  EXPECT_TRUE(results_.codes().empty());
  std::filesystem::remove(etc("sshd_config"));
  EXPECT_FALSE(setServerOption("HostbasedAuthentication", "yes", &results_));
  EXPECT_EQ(Codes{kSshConfigurationNotWritten}, results_.codes());
}

TEST_F(SshFilesTest, HostEquivalence) {
  addEquivalentHosts({"cms1", "cms2"}, &results_);
  EXPECT_EQ("cms1\r\ncms2", readEtc("shosts.equiv"));
  writeEtc("shosts.equiv", "cms1.example.com\r\nnms\r\n");
  addEquivalentHosts({"cms1", "cms2", "nms"}, &results_);  // a plain substring test
  EXPECT_EQ("cms1.example.com\r\nnms\r\ncms2", readEtc("shosts.equiv"));
  EXPECT_TRUE(results_.codes().empty());
  // A file that cannot be written is reported.
  std::filesystem::remove_all(etc(""));
  addEquivalentHosts({"cms1"}, &results_);
  EXPECT_EQ(Codes{kHostEquivalenceNotWritten}, results_.codes());
}

TEST_F(SshFilesTest, KnownHosts) {
  const std::string key = "ssh-rsa NEWKEY root@cms1\n";
  struct Case {
    const char* name;
    std::optional<std::string> before;
    std::string after;
  };
  const Case cases[] = {
      {"a new file", std::nullopt, "cms1 " + key + "\r\ncms2 " + key},
      {"an older key replaced at the end", "cms1 ssh-rsa OLD\r\nnms ssh-rsa N\r\n",
       "nms ssh-rsa N\r\ncms1 " + key + "\r\ncms2 " + key},
      {"the older key on the last line", "nms ssh-rsa N\r\ncms1 ssh-rsa OLD",
       "nms ssh-rsa N\r\ncms1 " + key + "\r\ncms2 " + key},
      {"the name inside another host's line is no match", "xcms1 ssh-rsa X\r\n",
       "xcms1 ssh-rsa X\r\ncms1 " + key + "\r\ncms2 " + key},
      {"up to date", "cms1 " + key + "\r\ncms2 " + key, "cms1 " + key + "\r\ncms2 " + key},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(etc("ssh_known_hosts"));
    if (c.before) writeEtc("ssh_known_hosts", *c.before);
    addKnownHosts({"cms1", "cms2"}, key, &results_);
    EXPECT_EQ(c.after, readEtc("ssh_known_hosts"));
  }
  // A name with a blank is no host name: it would take another host's line away.
  std::filesystem::remove(etc("ssh_known_hosts"));
  addKnownHosts({"cms1 x", "cms1"}, key, &results_);
  addEquivalentHosts({"cms1 x"}, &results_);
  EXPECT_EQ("cms1 " + key, readEtc("ssh_known_hosts"));
  std::filesystem::remove(etc("ssh_known_hosts"));
  addKnownHosts({"cms1"}, "", &results_);  // no key: nothing to do
  EXPECT_FALSE(testsupport::fileExists(etc("ssh_known_hosts")));
  EXPECT_TRUE(results_.codes().empty());
}

}  // namespace
}  // namespace fixagent
