// acctgen as fixagent and administrators meet it: the built program run against an
// emulated Windows machine made from a bundled .reg fixture, judged by its exit status,
// the exact bytes on each stream and the password file it leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <optional>
#include <string>
#include <vector>

#include "acctgen/command_line.h"
#include "platform/paths.h"
#include "platform/system_messages.h"
#include "testsupport/files.h"
#include "testsupport/program_runner.h"

namespace acctgen {
namespace {

using testsupport::fileExists;
using testsupport::listNames;
using testsupport::readFile;
using testsupport::writeFile;

const std::string kUsageText = kUsage;
const std::string kPasswd = "C:\\cygwin\\etc\\passwd";

// The system's text for a status, as the program quotes it (the host's own table: Wine's
// texts are not Windows').
std::string systemText(unsigned long status) {
  const std::optional<std::string> text = platform::systemErrorText(status);
  EXPECT_TRUE(text.has_value()) << status;
  return text.value_or("");
}

// The entries of the accounts of member_server.reg.
const std::string kAnnEntry =
    "\nSALES\\ann:unused_by_nt/2000/xp:1107:10513:Ann Smith,U-SALES\\ann,S-1-5-21-11-22-33-1107:/home/ann:/bin/switch";
const std::string kBobEntry =
    "\nbob:unused_by_nt/2000/xp:1003:513:U-HOST1\\Bob,S-1-5-21-100-200-300-1003:"
    "/cygdrive/C/Documents and Settings/bob:/bin/switch";

std::string fixture(const std::string& name) {
  std::optional<std::string> content = readFile(std::string(QV_ACCTGEN_TESTDATA) + "/" + name);
  EXPECT_TRUE(content.has_value()) << name;
  return content.value_or("");
}

struct Expected {
  int status;
  std::string out;
  std::string err;
};

// HOST1 of member_server.reg, with the profile folders of ann and bob on its drive C:.
class AcctgenProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useRegistry("member_server.reg");
    testsupport::makeDirectories(onDisk("cygwin/home/ann"));
    testsupport::makeDirectories(onDisk("cygwin/etc"));
    testsupport::makeDirectories(onDisk("Documents and Settings/bob"));
  }

  // Makes the machine's registry the fixture, with more sections after it.
  void useRegistry(const std::string& name, const std::string& extra = "") {
    writeFile(machine_.file("registry.reg"), fixture(name) + extra);
  }
  std::string onDisk(const std::string& relative) const { return machine_.file("drive_c/" + relative); }

  testsupport::ProgramResult run(const std::vector<std::string>& arguments, const std::string& argv0 = "acctgen") {
    testsupport::ProgramRun run;
    run.executable = testsupport::programDirectory() + "/acctgen" + platform::kExecutableSuffix;
    run.argv = {argv0};
    if (!runAs_.empty()) {
      // The program is what the launcher runs, with its own path for argv[0].
      run.argv = runAs_;
      run.argv.push_back(run.executable);
      run.executable = runAs_.front();
    }
    run.argv.insert(run.argv.end(), arguments.begin(), arguments.end());
    run.env["QV_MACHINE"] = machine_.path();
    run.env["SystemDrive"] = "C:";
    // Both streams are text: on Windows their lines end in CR LF, which this checks and takes off.
    return testsupport::runConsoleProgram(run);
  }

  void expectRun(const std::vector<std::string>& arguments, const Expected& expected) {
    std::string shown;
    for (const std::string& argument : arguments) shown += " [" + argument + "]";
    const testsupport::ProgramResult result = run(arguments);
    ASSERT_TRUE(result.exited) << shown;
    EXPECT_EQ(expected.status, result.status) << shown;
    EXPECT_EQ(expected.out, result.out) << shown;
    EXPECT_EQ(expected.err, result.err) << shown;
  }

  testsupport::TempDir machine_;
  // A launcher and its arguments that the program runs under (as another user); empty: none.
  std::vector<std::string> runAs_;
};

// --- Command line ---

TEST_F(AcctgenProgramTest, CommandLines) {
  const std::string tryHelp = "Try `acctgen --help' for more information.\n";
  const std::string tryH = "Try `acctgen -h' for more information.\n";
  const struct {
    std::vector<std::string> arguments;
    Expected expected;
  } cases[] = {
      {{}, {1, "", kUsageText}},
      {{"-h"}, {0, kUsageText, ""}},
      {{"-u", "nobody", "-h"}, {0, kUsageText, ""}},  // help comes before any lookup
      {{"ann"}, {1, "", kUsageText}},
      {{"-u", "ann", "-d", "SALES", "extra"}, {1, "", kUsageText}},
      {{"-u"}, {1, "", tryHelp}},
      {{"-d", "SALES", "-u"}, {1, "", tryHelp}},
      {{"-x", "ann"}, {1, "", tryH}},
      {{"--user", "ann"}, {1, "", tryH}},
      {{"-user", "bob"}, {0, kBobEntry, ""}},                     // only the second character counts
      {{"-d", "LAB", "-d", "SALES", "-u", "ann"}, {0, kAnnEntry, ""}},  // the last value counts
      {{"-u", "-d"}, {1, "", "The username could not be found.\n"}},   // a value is taken as it is
  };
  for (const auto& c : cases) expectRun(c.arguments, c.expected);

  // The texts name the program as it was called.
  const testsupport::ProgramResult result = run({"-f"}, "C:\\qv\\bin\\acctgen.exe");
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("Try `C:\\qv\\bin\\acctgen.exe --help' for more information.\n", result.err);
}

// --- Entries ---

TEST_F(AcctgenProgramTest, DomainAndLocalAccounts) {
  expectRun({"-u", "ann", "-d", "SALES"}, {0, kAnnEntry, ""});
  // The name field keeps the spelling typed; the comment takes the database's.
  expectRun({"-u", "ANN", "-d", "sales"},
            {0,
             "\nsales\\ANN:unused_by_nt/2000/xp:1107:10513:Ann Smith,U-SALES\\ann,S-1-5-21-11-22-33-1107:/home/ann:"
             "/bin/switch",
             ""});
  expectRun({"-u", "bob"}, {0, kBobEntry, ""});
  EXPECT_FALSE(fileExists(onDisk("cygwin/home/vantorixssh")));

  // Administrator's profile folder is not on disk: the default home is made for him.
  expectRun({"-u", "administrator"},
            {0,
             "\nadministrator:unused_by_nt/2000/xp:500:513:U-HOST1\\Administrator,S-1-5-21-100-200-300-500:"
             "/home/vantorixssh:/bin/switch",
             ""});
  EXPECT_TRUE(listNames(onDisk("cygwin/home/vantorixssh")).empty());
}

TEST_F(AcctgenProgramTest, NameAndHomeFromTheCommandLine) {
  const std::string longName(2000, 's');
  expectRun({"-s", longName, "-u", "ann", "-d", "SALES", "-p", "D:\\homes\\ann"},
            {0,
             "\n" + longName +
                 ":unused_by_nt/2000/xp:1107:10513:Ann Smith,U-SALES\\ann,S-1-5-21-11-22-33-1107:/cygdrive/D/homes/ann:"
                 "/bin/switch",
             ""});
  // A home given is taken as it is: not looked for, not made, not moved under /home.
  expectRun({"-u", "administrator", "-p", "C:\\cygwin\\home\\admin"},
            {0,
             "\nadministrator:unused_by_nt/2000/xp:500:513:U-HOST1\\Administrator,S-1-5-21-100-200-300-500:"
             "/cygdrive/C/cygwin/home/admin:/bin/switch",
             ""});
  EXPECT_EQ(std::vector<std::string>{"ann"}, listNames(onDisk("cygwin/home")));
}

TEST_F(AcctgenProgramTest, AccountWhoseSidLookupFails) {
  // The machine holds no trust with LAB: the entry has no domain part and no SID, and
  // without a SID there is no profile to look for.
  expectRun({"-u", "tim", "-d", "LAB"},
            {0, "\nLAB\\tim:unused_by_nt/2000/xp:1120:10513:Tim Berg,U-tim:/home/vantorixssh:/bin/switch",
             "acctgen (301): [1332] " + systemText(1332) + " (tim)\n"});

  // A failure the system has no text for is given by its number.
  useRegistry("member_server.reg", "[HKLM\\SOFTWARE\\QvEmulation\\LocalAccounts]\n\"LookupStatus\"=dword:00001092\n");
  expectRun({"-u", "bob"}, {0, "\nbob:unused_by_nt/2000/xp:1003:513:U-Bob:/home/vantorixssh:/bin/switch",
                            "acctgen (301): error 4242 (Bob)\n"});
}

// --- Errors: each with its text and status 1, the password file untouched ---

TEST_F(AcctgenProgramTest, ErrorMessages) {
  const std::string mountKey = "[HKLM\\SOFTWARE\\Cygnus Solutions\\Cygwin\\mounts v2\\/home]\n";
  const std::string sales = "[HKLM\\SOFTWARE\\QvEmulation\\Domains\\SALES]\n";
  const struct {
    std::string registry;  // sections added to the fixture
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {"", {"-d", "SALES"}, "Specify which user to add with -u option\n"},
      {"", {"-u", "", "-d", "SALES"}, "Specify which user to add with -u option\n"},
      {"", {"-u", "ann", "-d", "SALES*"}, "Domainname: SALES* is invalid\n"},
      {"", {"-u", "ann", "-d", "NOWHERE"}, "Could not find the domain controller for the domain.\n"},
      {sales + "\"ControllerStatus\"=dword:0000054b\n", {"-u", "ann", "-d", "SALES"},
       "Could not find domain controller for domain :SALES. \n"},
      {sales + "\"UserInfoStatus\"=dword:00000005\n", {"-u", "ann", "-d", "SALES"},
       "The user does not have access to the requested information.\n"},
      {"", {"-u", "nobody", "-d", "SALES"}, "The username could not be found.\n"},
      {"", {"-u", "ann"}, "The username could not be found.\n"},  // ann is no local account
      {sales + "\"UserInfoStatus\"=dword:00000035\n", {"-u", "ann", "-d", "SALES"},
       "Could not find domain controller for domain :SALES. \n"},
      {"[HKLM\\SOFTWARE\\QvEmulation\\LocalAccounts]\n\"UserInfoStatus\"=dword:00000035\n", {"-u", "bob"},
       "Could not find domain controller for domain :. \n"},
      {"[-HKLM\\SOFTWARE\\Cygnus Solutions]\n", {"-u", "ann", "-d", "SALES", "-p", "C:\\x"},
       "Open Registry Error.\n" + systemText(2) + "\n"},
      {mountKey + "\"native\"=-\n", {"-u", "ann", "-d", "SALES"}, "read key value error\n"},
      {"[HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-21-100-200-300-1003]\n"
       "\"ProfileImagePath\"=-\n",
       {"-u", "bob"}, "read key value error\n"},
      {mountKey + "\"native\"=\"C:\\\\nocygwin\\\\home\"\n", {"-u", "administrator"},
       "Can't create home directory C:\\nocygwin\\home\\vantorixssh for user Administrator\n"},
  };
  const std::string passwd = fixture("passwd");
  for (const auto& c : cases) {
    useRegistry("member_server.reg", c.registry);
    writeFile(onDisk("cygwin/etc/passwd"), passwd);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"-f", kPasswd});
    expectRun(arguments, {1, "", c.err});
    EXPECT_EQ(passwd, readFile(onDisk("cygwin/etc/passwd"))) << c.err;
    EXPECT_EQ(std::vector<std::string>{"passwd"}, listNames(onDisk("cygwin/etc"))) << c.err;
  }
  EXPECT_FALSE(fileExists(onDisk("nocygwin")));
}

// --- The password file ---

TEST_F(AcctgenProgramTest, ReplacesTheUsersEntryAndKeepsTheBackup) {
  const std::string original = fixture("passwd");
  writeFile(onDisk("cygwin/etc/passwd"), original);
  expectRun({"-u", "ann", "-d", "SALES", "-f", kPasswd}, {0, "", ""});
  // Other users' entries stay in their order; the blank line, the line without a colon
  // and ann's old entry (spelled sales\ANN) are gone.
  const std::string rewritten =
      "SYSTEM:*:18:544:,S-1-5-18::\n"
      "Administrators:*:544:544:,S-1-5-32-544::\n"
      "Administrator:unused_by_nt/2000/xp:500:513:U-HOST1\\Administrator,S-1-5-21-100-200-300-500:"
      "/home/vantorixssh:/bin/switch\n"
      "Bob:unused_by_nt/2000/xp:1003:513:U-HOST1\\Bob,S-1-5-21-100-200-300-1003:"
      "/cygdrive/C/Documents and Settings/bob:/bin/switch\n" +
      kAnnEntry;
  EXPECT_EQ(rewritten, readFile(onDisk("cygwin/etc/passwd")));
  EXPECT_EQ(original, readFile(onDisk("cygwin/etc/passwd.bak")));

  // Run again, the blank line the entry's leading line break left goes: same file.
  expectRun({"-u", "ann", "-d", "SALES", "-f", kPasswd}, {0, "", ""});
  EXPECT_EQ(rewritten, readFile(onDisk("cygwin/etc/passwd")));
  EXPECT_EQ(rewritten, readFile(onDisk("cygwin/etc/passwd.bak")));
  EXPECT_EQ((std::vector<std::string>{"passwd", "passwd.bak"}), listNames(onDisk("cygwin/etc")));
}

TEST_F(AcctgenProgramTest, APasswordFileTheUserMayNotWriteIsLeftAlone) {
  QV_SKIP_ON_WINDOWS("POSIX user ids and file modes");
#ifndef _WIN32
  if (::geteuid() != 0) GTEST_SKIP() << "running the program as an ordinary user needs root";
#endif
  if (!fileExists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv to run the program as an ordinary user";
  const std::string original = fixture("passwd");
  writeFile(onDisk("cygwin/etc/passwd"), original);
  ASSERT_EQ(0, ::chmod(onDisk("cygwin/etc/passwd").c_str(), 0444));
  // The machine is the user's to read and the directory to write in (the backup is made
  // there): the file's own protection is all that stands in the way.
  ASSERT_EQ(0, ::chmod(machine_.path().c_str(), 0755));
  ASSERT_EQ(0, ::chmod(onDisk("cygwin/etc").c_str(), 0777));
  runAs_ = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  // The entry that could not be written is printed instead.
  expectRun({"-u", "ann", "-d", "SALES", "-f", kPasswd}, {0, kAnnEntry, ""});
  EXPECT_EQ(original, readFile(onDisk("cygwin/etc/passwd")));
  EXPECT_EQ(original, readFile(onDisk("cygwin/etc/passwd.bak")));
  EXPECT_EQ((std::vector<std::string>{"passwd", "passwd.bak"}), listNames(onDisk("cygwin/etc")));
}

TEST_F(AcctgenProgramTest, MissingPasswordFile) {
  // No file and no backup: nothing to rebuild from, so the entry is printed.
  expectRun({"-u", "ann", "-d", "SALES", "-f", kPasswd}, {0, kAnnEntry, ""});
  EXPECT_TRUE(listNames(onDisk("cygwin/etc")).empty());
  expectRun({"-u", "ann", "-d", "SALES", "-f", "C:\\nowhere\\passwd"}, {0, kAnnEntry, ""});
  EXPECT_FALSE(fileExists(onDisk("nowhere")));

  // The backup of an earlier run is what the file is rebuilt from.
  writeFile(onDisk("cygwin/etc/passwd.bak"), "root:x:0:0::/root:/bin/bash\nSALES\\ann:old\n");
  expectRun({"-u", "ann", "-d", "SALES", "-f", kPasswd}, {0, "", ""});
  EXPECT_EQ("root:x:0:0::/root:/bin/bash\n" + kAnnEntry, readFile(onDisk("cygwin/etc/passwd")));
  EXPECT_EQ("root:x:0:0::/root:/bin/bash\nSALES\\ann:old\n", readFile(onDisk("cygwin/etc/passwd.bak")));
}

TEST_F(AcctgenProgramTest, BackupThatCannotBeMadeLeavesTheFileAlone) {
  // Something that is not a file holds the backup's name: whatever backup is found there
  // would be older than the file, so the entry is printed instead.
  writeFile(onDisk("cygwin/etc/passwd"), "root:x:0\nlater:entry\n");
  testsupport::makeDirectories(onDisk("cygwin/etc/passwd.bak"));
  expectRun({"-u", "bob", "-f", kPasswd}, {0, kBobEntry, ""});
  EXPECT_EQ("root:x:0\nlater:entry\n", readFile(onDisk("cygwin/etc/passwd")));
  EXPECT_EQ((std::vector<std::string>{"passwd", "passwd.bak"}), listNames(onDisk("cygwin/etc")));
}

TEST_F(AcctgenProgramTest, LongLinesAndLongPathsAreWhole) {
  // A password file deeper than 259 characters, with a line of 3000. A Windows host
  // reaches no file past its MAX_PATH (README.md), and the machine directory comes before
  // the path there: as deep as that allows, with room for the backup's new file.
  std::string directory = "cygwin/etc";
  std::string windowsDirectory = "C:\\cygwin\\etc";
  const size_t nameLength = platform::kWindowsHost ? 20 : 80;
  const auto fitsTheHost = [&](const std::string& deeper) {
    return !platform::kWindowsHost || onDisk(deeper + "/passwd.bak.4294967295.new").size() < 260;
  };
  for (int i = 0; i < 4 && fitsTheHost(directory + "/" + std::string(nameLength, 'd')); ++i) {
    directory += "/" + std::string(nameLength, 'd');
    windowsDirectory += "\\" + std::string(nameLength, 'd');
  }
  ASSERT_TRUE(platform::kWindowsHost || (windowsDirectory + "\\passwd").size() > 259) << windowsDirectory;
  const std::string longLine = "long:" + std::string(3000, 'x') + "\n";
  writeFile(onDisk(directory + "/passwd"), longLine + "bob:old\n");
  expectRun({"-u", "bob", "-f", windowsDirectory + "\\passwd"}, {0, "", ""});
  EXPECT_EQ(longLine + kBobEntry, readFile(onDisk(directory + "/passwd")));
}

// --- Outside the NT family ---

TEST_F(AcctgenProgramTest, OlderWindowsPrintsAdministratorAndCurrentUser) {
  useRegistry("older_windows.reg");
  const std::string admin = "admin:use_crypt:500:544:Administrator:/home/admin:/bin/bash\n";
  expectRun({}, {0, admin + "ann:use_crypt:696:544:ann:/home/ann:/bin/bash\n", ""});
  // Only -p and -h have an effect; the others are read and passed over.
  expectRun({"-u", "x", "-d", "y", "-s", "z", "-f", kPasswd, "-p", "/export/"},
            {0,
             "admin:use_crypt:500:544:Administrator:/export/admin:/bin/bash\n"
             "ann:use_crypt:696:544:ann:/export/ann:/bin/bash\n",
             ""});
  EXPECT_TRUE(listNames(onDisk("cygwin/etc")).empty());
  expectRun({"-h"}, {0, kUsageText, ""});
  expectRun({"-q"}, {1, "", "Try `acctgen -h' for more information.\n"});
  expectRun({"ann"}, {1, "", kUsageText});

  // No current user to name: the administrator's entry alone.
  useRegistry("older_windows.reg", "[HKLM\\SOFTWARE\\QvEmulation]\n\"CurrentUser\"=-\n");
  expectRun({}, {0, admin, ""});
}

}  // namespace
}  // namespace acctgen
