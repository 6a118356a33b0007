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
      {"an empty file", "", false, ""},
      // The option's line keeps its own line end, or its lack of one.
      {"last line without a line end", "Port 22\r\nHostbasedAuthentication no", true,
       "Port 22\r\nHostbasedAuthentication yes"},
      {"last line without a line end, LF", "Port 22\n#HostbasedAuthentication no", true,
       "Port 22\nHostbasedAuthentication yes"},
      {"line ends of its own", "A 1\nHostbasedAuthentication no\r\nB 2\n", true,
       "A 1\nHostbasedAuthentication yes\r\nB 2\n"},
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

// Lines are added with the file's own line end (CR LF for a new or empty file), never
// joined to a last line, and the file keeps or lacks its final line break as it did.
TEST_F(SshFilesTest, HostEquivalence) {
  struct Case {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    std::string after;
  };
  const Case cases[] = {
      {"a new file", std::nullopt, "cms1\r\ncms2"},
      {"an empty file", "", "cms1\r\ncms2"},
      {"CR LF", "nms\r\n", "nms\r\ncms1\r\ncms2\r\n"},
      {"CR LF without a final line break", "nms\r\nx", "nms\r\nx\r\ncms1\r\ncms2"},
      {"LF", "nms\n", "nms\ncms1\ncms2\n"},
      {"LF without a final line break", "a\nnms", "a\nnms\ncms1\ncms2"},
      {"the first line end decides", "a\nb\r\n", "a\nb\r\ncms1\ncms2\n"},
      // A host is a whole line: the name inside a longer one is another host.
      {"a longer name holding the host", "cms10", "cms10\r\ncms1\r\ncms2"},
      {"a domain name of the host", "cms1.example.com\n", "cms1.example.com\ncms1\ncms2\n"},
      {"named with blanks and in other letter case", " CMS1 \r\n\tcms2\r\n", " CMS1 \r\n\tcms2\r\n"},
      // Appending turns the carriage return into the first half of a line end.
      {"named on a last line with a carriage return alone", "nms\ncms1\r", "nms\ncms1\r\ncms2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(etc("shosts.equiv"));
    if (c.before) writeEtc("shosts.equiv", *c.before);
    addEquivalentHosts({"cms1", "cms2", "CMS1"}, &results_);
    EXPECT_EQ(c.after, readEtc("shosts.equiv"));
  }
  EXPECT_TRUE(results_.codes().empty());
  // A file that cannot be written is reported.
  std::filesystem::remove_all(etc(""));
  addEquivalentHosts({"cms1"}, &results_);
  EXPECT_EQ(Codes{kHostEquivalenceNotWritten}, results_.codes());
}

TEST_F(SshFilesTest, KnownHosts) {
  const std::string key = "ssh-rsa NEWKEY root@cms1\n";  // the key file ends with its own line end
  const std::string cms1 = "cms1 ssh-rsa NEWKEY root@cms1";
  const std::string cms2 = "cms2 ssh-rsa NEWKEY root@cms1";
  struct Case {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    std::string after;
  };
  const Case cases[] = {
      {"a new file", std::nullopt, cms1 + "\r\n" + cms2},
      {"an empty file", "", cms1 + "\r\n" + cms2},
      {"an older key replaced at the end", "cms1 ssh-rsa OLD\r\nnms ssh-rsa N\r\n",
       "nms ssh-rsa N\r\n" + cms1 + "\r\n" + cms2 + "\r\n"},
      {"the older key on the last line", "nms ssh-rsa N\r\ncms1 ssh-rsa OLD", "nms ssh-rsa N\r\n" + cms1 + "\r\n" + cms2},
      {"LF", "a ssh-rsa A\ncms1 ssh-rsa OLD\nb ssh-rsa B\n", "a ssh-rsa A\nb ssh-rsa B\n" + cms1 + "\n" + cms2 + "\n"},
      {"LF, the older key on the last line", "a ssh-rsa A\ncms1 ssh-rsa OLD",
       "a ssh-rsa A\n" + cms1 + "\n" + cms2},
      {"the older key's own line end goes with it", "cms1 ssh-rsa OLD\r\na ssh-rsa A\n",
       "a ssh-rsa A\n" + cms1 + "\r\n" + cms2 + "\r\n"},
      {"the older key in other letter case", "CMS1 ssh-rsa OLD\nb\n", "b\n" + cms1 + "\n" + cms2 + "\n"},
      {"the name inside another host's line is no match", "xcms1 ssh-rsa X\r\n",
       "xcms1 ssh-rsa X\r\n" + cms1 + "\r\n" + cms2 + "\r\n"},
      {"up to date", cms1 + "\r\n" + cms2, cms1 + "\r\n" + cms2},
      {"up to date in other letter case", "CMS1 ssh-rsa NEWKEY root@cms1\n" + cms2 + "\n",
       "CMS1 ssh-rsa NEWKEY root@cms1\n" + cms2 + "\n"},
      // The new key inside another line does not make the host's older line current.
      {"the key inside another line", "cms1 ssh-rsa OLD\nx" + cms1 + "\n", "x" + cms1 + "\n" + cms1 + "\n" + cms2 + "\n"},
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
  EXPECT_EQ(cms1, readEtc("ssh_known_hosts"));
  std::filesystem::remove(etc("ssh_known_hosts"));
  addKnownHosts({"cms1"}, "", &results_);  // no key: nothing to do
  addKnownHosts({"cms1"}, "\r\n", &results_);
  EXPECT_FALSE(testsupport::fileExists(etc("ssh_known_hosts")));
  EXPECT_TRUE(results_.codes().empty());
}

// The older line of the host goes with its own line feed, and every line after it stays.
TEST_F(SshFilesTest, KnownHostsKeepTheLinesAfterTheHostsOlderLine) {
  writeEtc("ssh_known_hosts", "cms1 ssh-rsa OLD\nother1 ssh-rsa K1\nother2 ssh-rsa K2\n");
  addKnownHosts({"cms1"}, "ssh-rsa NEWKEY\r\n", &results_);
  EXPECT_EQ("other1 ssh-rsa K1\nother2 ssh-rsa K2\ncms1 ssh-rsa NEWKEY\n", readEtc("ssh_known_hosts"));
}

}  // namespace
}  // namespace fixagent
