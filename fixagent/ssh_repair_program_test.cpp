// The SSH repair as a run of the program on HOST3 of ssh_server.reg, with the real acctgen
// beside fixagent and stand-ins for the system's net command and Cygwin's chmod that
// record their arguments.
#include <filesystem>
#include <string>
#include <vector>

#include "fixagent/program_fixture.h"
#include "platform/paths.h"

namespace fixagent {
namespace {

using namespace std::string_literals;

const std::string kSshServiceKey = "SOFTWARE\\QvEmulation\\Services\\OpenSSHd";
const std::string kUsersInput = "<ssh type=\"user\">ann,SALES\\bob</ssh><ssh-hostnames>cms1</ssh-hostnames>";
const std::string kHostsInput = "<ssh type=\"host\">ann</ssh><ssh-hostnames>cms1,,cms2</ssh-hostnames>";

// Puts the recording stand-in (testsupport/recorder.cpp) at path: it writes its arguments,
// one a line, to the file beside it named like it with ".log", and ends with the exit code
// in the file named so with ".exit".
void installRecorder(const std::string& path) {
  std::filesystem::copy_file(testsupport::programDirectory() + "/testsupport_recorder" + platform::kExecutableSuffix,
                             path, std::filesystem::copy_options::overwrite_existing);
}

std::string withTexts(std::string bytes, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) bytes += text + '\0';
  return bytes;
}

class SshRepairProgramTest : public FixagentProgramFixture {
 protected:
  void SetUp() override {
    useRegistry("ssh_server.reg");
    writeOnDrive("cygwin/etc/passwd", fixture("passwd"));
    writeOnDrive("cygwin/etc/sshd_config", fixture("sshd_config"));
    writeOnDrive("cygwin/home/ann/.ssh/authorized_keys2", "ssh-rsa ANNSKEY ann@desk\n");
    testsupport::makeDirectories(onDrive("cygwin/bin"));
    installRecorder(onDrive("cygwin/bin/chmod.exe"));
    installRecorder(beside("net"s + platform::kExecutableSuffix));
    std::filesystem::copy_file(testsupport::programDirectory() + "/acctgen"s + platform::kExecutableSuffix,
                               beside("acctgen"s + platform::kExecutableSuffix));
    testsupport::writeFile(beside(".runeSshKey.pub"), fixture("runeSshKey.pub"));
  }

  std::string resultFile() const { return testsupport::readFile(beside("fixagent.log")).value_or("(none)"); }
  std::string sshState() const { return valueText(kSshServiceKey, "State").value_or("(none)"); }
  std::string ticks() const { return valueText("SOFTWARE\\QvEmulation\\Clock", "Ticks").value_or("(none)"); }
};

TEST_F(SshRepairProgramTest, UserModeSetsUpALocalAndADomainAccount) {
  useInput(kUsersInput);
  run();
  EXPECT_EQ(withTexts(resultFileBytes(1, {0x0011, 0x0015, 0x0012, 0x0011, 0x0017, 0x0015, 0x400E}),
                      {"ann", "ann", "SALES\\bob", "SALES\\bob", "SALES\\bob"}),
            resultFile());
  const std::string passwd = readOnDrive("cygwin/etc/passwd").value_or("");
  EXPECT_NE(std::string::npos, passwd.find("\nann:unused_by_nt/2000/xp:1003:513:Ann Smith,U-HOST3\\ann,"
                                           "S-1-5-21-100-200-300-1003:/home/ann:/bin/switch"))
      << passwd;
  // bob's profile folder is not on the disk: acctgen gave him the shared home, and the
  // tidy-up the name of his profile folder.
  EXPECT_NE(std::string::npos, passwd.find(":/home/bob.SALES:/bin/switch")) << passwd;
  EXPECT_EQ("770\nC:\\cygwin\\home\\ann\n755\nC:\\cygwin\\home\\ann\\.ssh\n"
            "770\nC:\\cygwin\\home\\ann\\.ssh\\authorized_keys2\n",
            readOnDrive("cygwin/bin/chmod.log"));
  EXPECT_EQ("localgroup\nAdministrators\nSALES\\bob\n/add\n", testsupport::readFile(beside("net.log")));
  EXPECT_NE(std::string::npos,
            readOnDrive("cygwin/etc/sshd_config").value_or("").find("\r\nHostbasedAuthentication no\r\n"));
  EXPECT_EQ("4", sshState());  // restarted: running again
  EXPECT_NE("0", ticks());
}

TEST_F(SshRepairProgramTest, HostModeTrustsTheManagementHosts) {
  useInput(kHostsInput);
  run();
  EXPECT_EQ(withTexts(resultFileBytes(1, {0x0011, 0x0013, 0x400E}), {"ann"}), resultFile());
  const std::string config = readOnDrive("cygwin/etc/sshd_config").value_or("");
  EXPECT_NE(std::string::npos, config.find("\r\nHostbasedAuthentication yes\r\n")) << config;
  EXPECT_EQ("cms1\r\ncms2", readOnDrive("cygwin/etc/shosts.equiv"));
  std::string key = fixture("runeSshKey.pub");
  key.pop_back();  // the key file's own line feed ends no entry
  EXPECT_EQ("cms1 " + key + "\r\ncms2 " + key, readOnDrive("cygwin/etc/ssh_known_hosts"));
  EXPECT_EQ("4", sshState());

  // Again: the option is active already and nothing is written, yet it is reported.
  run();
  EXPECT_EQ(withTexts(resultFileBytes(1, {0x0011, 0x0013, 0x400E}), {"ann"}), resultFile());
  EXPECT_EQ(config, readOnDrive("cygwin/etc/sshd_config"));
  EXPECT_EQ("cms1\r\ncms2", readOnDrive("cygwin/etc/shosts.equiv"));
}

TEST_F(SshRepairProgramTest, AKeyFileThatCannotBeReadIsReported) {
  // Without a key file there is nothing to add, in silence; one that is there but cannot be
  // read (a directory stands in for a disk error) leaves the hosts without their key, said.
  std::filesystem::remove(beside(".runeSshKey.pub"));
  std::filesystem::create_directory(beside(".runeSshKey.pub"));
  useInput(kHostsInput);
  run();
  EXPECT_EQ(withTexts(resultFileBytes(2, {0x0011, 0x0013, 0x8033, 0x400E}), {"ann"}), resultFile());
  EXPECT_FALSE(testsupport::fileExists(onDrive("cygwin/etc/ssh_known_hosts")));

  std::filesystem::remove(beside(".runeSshKey.pub"));
  run();
  EXPECT_EQ(withTexts(resultFileBytes(1, {0x0011, 0x0013, 0x400E}), {"ann"}), resultFile());
  EXPECT_FALSE(testsupport::fileExists(onDrive("cygwin/etc/ssh_known_hosts")));
}

TEST_F(SshRepairProgramTest, WithoutHostbasedLineTheConfigurationStays) {
  writeOnDrive("cygwin/etc/sshd_config", "Port 22\r\n");
  useInput(kHostsInput);
  run();
  EXPECT_EQ(withTexts(resultFileBytes(1, {0x0011, 0x400E}), {"ann"}), resultFile());
  EXPECT_EQ("Port 22\r\n", readOnDrive("cygwin/etc/sshd_config"));
}

TEST_F(SshRepairProgramTest, WithoutAcctgenNoEntryAndNoRestart) {
  std::filesystem::remove(beside("acctgen"s + platform::kExecutableSuffix));
  useInput(kUsersInput);
  run();
  EXPECT_EQ(withTexts(resultFileBytes(2, {0x802F, 0x802F, 0x400E}), {"ann", "SALES\\bob"}), resultFile());
  EXPECT_EQ("4", sshState());
  EXPECT_EQ("0", ticks());  // a restart would have waited for the stop
  EXPECT_FALSE(testsupport::fileExists(onDrive("cygwin/bin/chmod.log")));
}

TEST_F(SshRepairProgramTest, GroupMembershipAnswers) {
  struct Case {
    const char* netExit;
    std::vector<unsigned> codes;
    int texts;  // how many times "SALES\bob" is recorded
  };
  const Case cases[] = {
      {"1", {0x0011, 0x8036, 0x0015, 0x0012, 0x400E}, 3},
      {"2", {0x0011, 0x0015, 0x0012, 0x400E}, 2},  // a member already, say: no code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.netExit);
    testsupport::writeFile(beside("net.exit"), c.netExit);
    writeOnDrive("cygwin/etc/sshd_config", fixture("sshd_config"));
    useInput("<ssh type=\"user\">SALES\\bob</ssh><ssh-hostnames>cms1</ssh-hostnames>");
    run();
    const int severity = c.codes[1] == 0x8036 ? 2 : 1;
    EXPECT_EQ(withTexts(resultFileBytes(severity, c.codes), std::vector<std::string>(c.texts, "SALES\\bob")),
              resultFile());
  }
}

TEST_F(SshRepairProgramTest, AServiceThatDoesNotStopIsNotStarted) {
  addToRegistry("[HKEY_LOCAL_MACHINE\\" + kSshServiceKey + "]\n\"StopMilliseconds\"=dword:ffffffff\n");
  useInput(kHostsInput);
  run();
  EXPECT_EQ(withTexts(resultFileBytes(2, {0x0011, 0x0013, 0x8034, 0x400E}), {"ann"}), resultFile());
  EXPECT_EQ("3", sshState());  // still stopping
}

TEST_F(SshRepairProgramTest, APasswordFileThatCannotBeWrittenIsNotReportedAsWritten) {
  // acctgen prints the entry it could not write; the tidy-up cannot remove the duplicate.
  struct Case {
    const char* name;
    std::string passwd;
    std::vector<unsigned> codes;
  };
  const std::string annOld = "ann:unused_by_nt/2000/xp:1003:513:U-HOST3\\ann:/home/ann:/bin/switch\n";
  const Case cases[] = {
      {"no entry of ann", fixture("passwd"), {0x802F, 0x0013, 0x400E}},
      // Two old entries: the account has one (0x0011), but none was removed.
      {"two old entries of ann", fixture("passwd") + annOld + annOld, {0x0011, 0x0013, 0x400E}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeOnDrive("cygwin/etc/passwd", c.passwd);
    testsupport::ScopedImmutableFile immutable(onDrive("cygwin/etc/passwd"));
    if (!immutable.made()) GTEST_SKIP() << "the file system keeps no immutable files";
    useInput(kHostsInput);
    const testsupport::ProgramResult result = run();
    EXPECT_EQ(withTexts(resultFileBytes(c.codes[0] == 0x802F ? 2 : 1, c.codes), {"ann"}), resultFile());
    EXPECT_EQ(c.passwd, readOnDrive("cygwin/etc/passwd"));
    // What acctgen printed is not fixagent's to show.
    EXPECT_EQ(std::string::npos, result.out.find("unused_by_nt")) << result.out;
  }
}

TEST_F(SshRepairProgramTest, PermissionsThatChmodDidNotSetAreNotReported) {
  testsupport::writeFile(onDrive("cygwin/bin/chmod.exit"), "1");
  useInput("<ssh type=\"user\">ann</ssh><ssh-hostnames>cms1</ssh-hostnames>");
  run();
  EXPECT_EQ(withTexts(resultFileBytes(1, {0x0011, 0x0012, 0x400E}), {"ann"}), resultFile());
}

TEST_F(SshRepairProgramTest, AServiceThatIsNotRunningAgainIsReported) {
  const struct {
    const char* name;
    const char* knobs;
  } cases[] = {
      {"refuses to stop", "\"AcceptsStop\"=dword:00000000\n"},
      {"start makes no progress", "\"StartMilliseconds\"=dword:ffffffff\n\"CheckPointMilliseconds\"=dword:00000000\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useRegistry("ssh_server.reg");
    addToRegistry("[HKEY_LOCAL_MACHINE\\" + kSshServiceKey + "]\n" + c.knobs);
    useInput(kHostsInput);
    run();
    EXPECT_EQ(withTexts(resultFileBytes(2, {0x0011, 0x0013, 0x8034, 0x400E}), {"ann"}), resultFile());
  }
}

TEST_F(SshRepairProgramTest, MissingServiceOrHomeMount) {
  struct Case {
    const char* name;
    std::string sections;
    unsigned code;
  };
  const Case cases[] = {
      {"no OpenSSH service", "[-HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\OpenSSHd]\n", 0x8030},
      {"no /home mount", "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Cygnus Solutions\\Cygwin\\mounts v2\\/home]\n", 0x802D},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    addToRegistry(c.sections);
    useInput(kUsersInput);
    run();
    EXPECT_EQ(resultFileBytes(2, {c.code, 0x400E}), resultFile());
    EXPECT_FALSE(testsupport::fileExists(onDrive("cygwin/etc/passwd.bak")));  // acctgen never ran
  }
}

}  // namespace
}  // namespace fixagent
