// fixagent as the management server runs it: a copy of the built program beside its input
// in a directory of its own, run as a process against an emulated Windows machine, judged
// by its report, the result file and marker it leaves, and the registry afterwards.
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "fixagent/program_fixture.h"
#include "platform/paths.h"

namespace fixagent {
namespace {

using namespace std::string_literals;
using testsupport::fileExists;
using testsupport::readFile;

const std::string kRule(79, '*');
const std::string kSnmpKey = "SYSTEM\\CurrentControlSet\\Services\\SNMP\\Parameters";

// HOST1 of snmp_server.reg with the web agent's older configuration file, which counts for
// detection only.
class FixagentProgramTest : public FixagentProgramFixture {
 protected:
  void SetUp() override {
    useRegistry("snmp_server.reg");
    writeOnDrive("WINDOWS/System32/drivers/etc/hosts", fixture("hosts"));
    // Tests that need a server without the agent delete this folder again; the run then ends in
    // status Minor.
    writeOnDrive("quinta/wbem/homepage/qtrwebag.ini", "[Settings]\r\n");
  }
};

TEST_F(FixagentProgramTest, RepairsTheSnmpServiceAndReports) {
  useInput(fixture("fixagent.xml"));
  const testsupport::ProgramResult result = run();
  // The whole output is compared, so the order of the sentences counts too: it is that of the
  // codes in the result file, 0x0002 read-only community, 0x0003 read-write community, 0x0005 trap
  // destination, 0x0004 permitted manager.
  EXPECT_EQ(kRule + "\n\n"
                "Corvane Repair Tool Results:\n\n"
                "Server name: HOST1\n\n"
                "Overall Status: Normal\n\n"
                "Result Text:\n\n"
                "The read-only community was added to the SNMP service.  "
                "A random read-write community was added to the SNMP service.  "
                "The management server was added as an SNMP trap destination.  "
                "The management server is a permitted manager of the SNMP service.  "
                "\n\n" +
                kRule + "\n\n",
            result.out);
  EXPECT_EQ(resultFileBytes(0, {0x0002, 0x0003, 0x0005, 0x0004}), readFile(beside("fixagent.log")));
  // An absent file would give no value, which differs from an empty string: the marker has to
  // exist and be empty.
  EXPECT_EQ("", readFile(beside("fixagent.cmp")));

  const std::vector<std::string> communities = valueNames(kSnmpKey + "\\ValidCommunities");
  // An assertion that ends the test, because the next lines index the list. The run adds two of
  // the three names; the one at index 0 was there before.
  ASSERT_EQ(3u, communities.size());
  EXPECT_EQ("public ro", communities[1]);
  // The read-write community is random, so only its form can be checked: lower-case hex digits in
  // groups of 8, 4, 4, 4 and 12.
  EXPECT_TRUE(std::regex_match(communities[2], std::regex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}")));
  // The trap destination is stored under a key named after the read-only community, so that name
  // must match the one added above.
  EXPECT_EQ((std::vector<std::string>{"1"}), valueNames(kSnmpKey + "\\TrapConfiguration\\public ro"));
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), valueNames(kSnmpKey + "\\PermittedManagers"));

  // A second run finds it all done: the result file is replaced, no second community.
  EXPECT_NE(std::string::npos, run().out.find("Result Text:\n\nThe management server is a permitted manager"));
  // 0x0004 is recorded although nothing was added this time; the codes of the three additions are
  // gone.
  EXPECT_EQ(resultFileBytes(0, {0x0004}), readFile(beside("fixagent.log")));
  // Comparing the names and not just their number also catches a random community replaced by a
  // new one.
  EXPECT_EQ(communities, valueNames(kSnmpKey + "\\ValidCommunities"));
}

TEST_F(FixagentProgramTest, AReportNobodyReadsDoesNotChangeTheRun) {
  useInput(fixture("fixagent.xml"));
  testsupport::ProgramRun piped = programRun();
  piped.stdoutReaderGone = true;
  const testsupport::ProgramResult result = testsupport::runProgram(piped);
  // A write to a pipe without a reader raises SIGPIPE, which by default kills the process; main
  // ignores it, so the run must end by itself.
  EXPECT_TRUE(result.exited) << "signal " << result.signal;
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  // The result files are written before the report, so losing the report must not cost them a
  // single code.
  EXPECT_EQ(resultFileBytes(0, {0x0002, 0x0003, 0x0005, 0x0004}), readFile(beside("fixagent.log")));
  EXPECT_EQ("", readFile(beside("fixagent.cmp")));
}

TEST_F(FixagentProgramTest, StartedWithoutStandardStreamsItsFilesHoldOnlyTheirOwn) {
  // The files the run opens must not take the numbers of the missing streams: the report
  // would go into one of them.
  useInput(fixture("fixagent.xml"));
  testsupport::ProgramRun closed = programRun();
  // On POSIX a newly opened file gets the lowest free descriptor, here 0, 1 or 2, unless main
  // fills these first.
  closed.stdinClosed = closed.stdoutClosed = closed.stderrClosed = true;
  const testsupport::ProgramResult result = testsupport::runProgram(closed);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(resultFileBytes(0, {0x0002, 0x0003, 0x0005, 0x0004}), readFile(beside("fixagent.log")));
  EXPECT_EQ("", readFile(beside("fixagent.cmp")));
  EXPECT_EQ(fixture("fixagent.xml"), readFile(beside("fixagent.xml")));
  // The repair changes the registry file, so it cannot be compared as a whole; it is searched for
  // words of the report's heading instead.
  EXPECT_EQ(std::string::npos, readFile(machine_.file("registry.reg")).value_or("").find("Repair Tool"));
}

TEST_F(FixagentProgramTest, PreconditionsAndInputThatStopTheRun) {
  const std::string kInstallTask = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quinta\\Quinta Stagehand\\CurrentInstallTask]\n";
  struct Case {
    std::string name;
    std::string registryExtra;
    std::optional<std::string> input;
    // 2 is reported as Major and 1 as Minor; code is the only one the result file may then hold.
    int severity;
    unsigned code;
  };
  const Case cases[] = {
      {"no administrator", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\QvEmulation]\n\"Administrator\"=dword:00000000\n",
       fixture("fixagent.xml"), 2, 0x8010},
      {"installation running", kInstallTask + "\"CurrentComponentPath\"=\"C:\\\\temp\\\\setup.exe /s\"\n",
       fixture("fixagent.xml"), 2, 0x802C},
      {"Windows NT 4", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\n\"CurrentVersion\"=\"4.0\"\n",
       fixture("fixagent.xml"), 2, 0x800F},
      {"no input file", "", std::nullopt, 2, 0x8011},
      {"upper-case element names", "", "<CERT-CN>cms</CERT-CN><SNMP><HOSTNAMES USE=\"both\">cms1</HOSTNAMES></SNMP>", 2,
       0x8011},
      {"only SSH names", "", "<ssh type=\"user\">ann</ssh>", 2, 0x8011},
      // No agent: the SNMP repair does not run, whatever the input asks.
      {"no agent", "", fixture("fixagent.xml"), 1, 0x400E},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    addToRegistry(c.registryExtra);
    // Without this, a case that has no input would read the file of the case before it.
    std::filesystem::remove(beside("fixagent.xml"));
    if (c.input) useInput(*c.input);
    std::filesystem::remove_all(onDrive("quinta"));
    // The expected code also selects the set-up: only the 0x400E case is left without the agent's
    // file.
    if (c.code != 0x400E) writeOnDrive("quinta/wbem/homepage/qtrwebag.ini", "");
    // Taken after the case's own additions, so that any difference at the end comes from the run.
    const std::string before = readFile(machine_.file("registry.reg")).value();

    const testsupport::ProgramResult result = run();
    EXPECT_NE(std::string::npos, result.out.find("Overall Status: "s + (c.severity == 2 ? "Major" : "Minor") + "\n"));
    EXPECT_EQ(resultFileBytes(c.severity, {c.code}), readFile(beside("fixagent.log")));
    EXPECT_EQ("", readFile(beside("fixagent.cmp")));
    EXPECT_EQ(before, readFile(machine_.file("registry.reg")));
  }
}

TEST_F(FixagentProgramTest, AnInstallTaskThatRunsNoProgramDoesNotStopTheRun) {
  addToRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\Stagehand\\CurrentInstallTask]\n"
                "\"CurrentComponentPath\"=\"C:\\\\temp\\\\setup.EXE\"\n");
  // Host names alone are enough input for a run, while the SSH user name in the table above ends
  // in 0x8011.
  useInput("<ssh-hostnames>cms1</ssh-hostnames>");
  // Nothing for the SNMP repair to do: no step records a code.
  EXPECT_NE(std::string::npos, run().out.find("Overall Status: Normal\n\nResult Text:\n\nNothing needed"));
  // A run without any recorded code still leaves one in the result file, 0x0010.
  EXPECT_EQ(resultFileBytes(0, {0x0010}), readFile(beside("fixagent.log")));
}

TEST_F(FixagentProgramTest, WithoutMessageModuleTheCodesAreNotShown) {
  std::filesystem::remove(beside(platform::kWindowsHost ? "en.dll" : "en.msg"));
  useInput("<cert-cn>cms</cert-cn>");
  // Removing the agent gives the run a code to report, so the empty result text below is due to
  // the absent messages.
  std::filesystem::remove_all(onDrive("quinta"));
  // Status and layout stay as they are; only the text between the two blank lines is empty.
  EXPECT_EQ(kRule + "\n\nCorvane Repair Tool Results:\n\nServer name: HOST1\n\nOverall Status: Minor\n\n"
                    "Result Text:\n\n\n\n" +
                kRule + "\n\n",
            run().out);
}

TEST_F(FixagentProgramTest, UnderAnotherNameItFindsNoFilesAndWritesNone) {
  std::filesystem::remove(beside("fixagent"s + platform::kExecutableSuffix));
  install("repair");
  useInput(fixture("fixagent.xml"));
  const std::string before = readFile(machine_.file("registry.reg")).value();
  // The status is Normal although the input was not used, so the checks below have to show that
  // nothing was done.
  EXPECT_NE(std::string::npos, run("repair").out.find("Overall Status: Normal\n"));
  EXPECT_FALSE(fileExists(beside("fixagent.log")));
  EXPECT_FALSE(fileExists(beside("fixagent.cmp")));
  EXPECT_EQ(before, readFile(machine_.file("registry.reg")));
}

TEST_F(FixagentProgramTest, AnUpperCaseProgramNameFindsItsFiles) {
  // Where file names ignore case both names mean one file, so the old copy goes first to let the
  // new spelling take effect.
  std::filesystem::remove(beside("fixagent"s + platform::kExecutableSuffix));
  install("FIXAGENT");
  useInput(fixture("fixagent.xml"));
  run("FIXAGENT");
  // All four codes show that the lower-case input file was read; without input the run would end
  // in 0x8011.
  EXPECT_EQ(resultFileBytes(0, {0x0002, 0x0003, 0x0005, 0x0004}), readFile(beside("fixagent.log")));
}

}  // namespace
}  // namespace fixagent
