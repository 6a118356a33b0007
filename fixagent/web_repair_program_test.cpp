// The web management products' repair as a run of the program: trust settings,
// certificates, the access list and the restart of the agent services, on HOST2 of
// web_server.reg, whose virtual clock lets the restart's waits pass at once.
#include <filesystem>
#include <string>
#include <vector>

#include "fixagent/access_list.h"
#include "fixagent/agent_configuration.h"
#include "fixagent/program_fixture.h"

namespace fixagent {
namespace {

using namespace std::string_literals;

const std::string kServicesKey = "SOFTWARE\\QvEmulation\\Services\\";
const std::string kAccessList = "quinta/wbem/qtrwebag.acl";
const std::string kWebCertificate = "quinta/wbem/certs/cms1.example.com.pem";
const std::string kHomePageCertificate = "corvane/homedeck/certs/cms1.example.com.pem";

constexpr unsigned kRunning = 4;

class WebRepairProgramTest : public FixagentProgramFixture {
 protected:
  void SetUp() override {
    useWebServer();
  }

  // Appends emulation values for a service.
  static std::string serviceSection(const std::string& name, const std::string& values) {
    return "[HKEY_LOCAL_MACHINE\\" + kServicesKey + name + "]\n" + values + "\n";
  }

  std::string state(const std::string& service) const {
    return valueText(kServicesKey + service, "State").value_or("(none)");
  }
  unsigned virtualTicks() const {
    return static_cast<unsigned>(std::stoul(valueText("SOFTWARE\\QvEmulation\\Clock", "Ticks").value_or("0")));
  }
  std::string resultFile() const { return testsupport::readFile(beside("fixagent.log")).value_or("(none)"); }
};

TEST_F(WebRepairProgramTest, TrustCertificatesAccessListAndRestart) {
  run();
  EXPECT_EQ(resultFileBytes(0, {0x0006, 0x0007, 0x0001, 0x0002, 0x0003, 0x0005, 0x0008}), resultFile());
  EXPECT_EQ("[Settings]\r\nPort=2381\r\nLogLevel=2\r\nTrustMode=TrustByCert\r\n", readOnDrive(kWebAgentIni));
  EXPECT_EQ("<?xml version=\"1.0\"?>\r\n<homedeck>\r\n  <port>2301</port>\r\n    <theme>classic</theme>\r\n"
            "<trustmode>TrustByCert</trustmode>\r\n</homedeck>\r\n",
            readOnDrive(kHomePageXml));
  EXPECT_EQ(fixture("cert.pem"), readOnDrive(kWebCertificate));
  EXPECT_EQ(fixture("cert.pem"), readOnDrive(kHomePageCertificate));

  const std::string list = readOnDrive(kAccessList).value_or("");
  std::string expected = defaultAccessList(defaultAgentConfiguration());
  expected.replace(kAdministratorPasswordHashOffset, 33, "0f1e2d3c4b5a69788796a5b4c3d2e1f0\0"s);
  expected.replace(kAdministratorVerifyHashOffset, 33, "00112233445566778899aabbccddeeff\0"s);
  EXPECT_EQ(kAccessListDefaultSize, list.size());
  EXPECT_EQ(expected, list);

  for (const std::string& service : defaultAgentConfiguration().agentServices) {
    EXPECT_EQ(std::to_string(kRunning), state(service)) << service;
  }
  EXPECT_EQ(std::to_string(kRunning), state("HomedeckSvc"));
  EXPECT_GT(virtualTicks(), 0u);  // the waits took virtual time

  // Again: the trust entry already holds TrustByCert and is written anew, the certificates
  // are copied again, and the list already holds the hashes but is still written.
  run();
  EXPECT_EQ(resultFileBytes(0, {0x0006, 0x0007, 0x0001, 0x0008}), resultFile());
  EXPECT_EQ("[Settings]\r\nPort=2381\r\nLogLevel=2\r\nTrustMode=TrustByCert\r\n", readOnDrive(kWebAgentIni));
}

TEST_F(WebRepairProgramTest, WithoutCertificateNameTheFilesStayAndTheAccessListIsRepaired) {
  useInput(
      "<admin><password-hash>0f1e2d3c4b5a69788796a5b4c3d2e1f0</password-hash>"
      "<verify-hash>00112233445566778899aabbccddeeff</verify-hash></admin>");
  run();
  EXPECT_EQ(resultFileBytes(0, {0x0001, 0x0008}), resultFile());
  EXPECT_EQ(fixture("qtrwebagx.ini"), readOnDrive(kWebAgentIni));
  EXPECT_EQ(fixture("hdzpd.xml"), readOnDrive(kHomePageXml));
  EXPECT_FALSE(testsupport::fileExists(onDrive(kWebCertificate)));
  EXPECT_EQ(kAccessListDefaultSize, readOnDrive(kAccessList).value_or("").size());
}

TEST_F(WebRepairProgramTest, AccessListCases) {
  const std::string longList = std::string(3000, 'L');
  struct Case {
    const char* name;
    const char* passwordHash;
    std::optional<std::string> before;
    std::optional<std::string> after;  // nothing: as before
    unsigned code;                    // 0: none
  };
  std::string updatedLong = longList;
  updatedLong.replace(kAdministratorPasswordHashOffset, 33, "0f1e2d3c4b5a69788796a5b4c3d2e1f0\0"s);
  updatedLong.replace(kAdministratorVerifyHashOffset, 33, "00112233445566778899aabbccddeeff\0"s);
  const Case cases[] = {
      {"a hash of 31 digits", "0f1e2d3c4b5a69788796a5b4c3d2e1f", std::nullopt, std::nullopt, 0},
      // A list longer than 2500 bytes is rewritten whole, never cut.
      {"a long list", "0f1e2d3c4b5a69788796a5b4c3d2e1f0", longList, updatedLong, 0x0001},
      {"a file too short for record 2", "0f1e2d3c4b5a69788796a5b4c3d2e1f0", std::string(800, 'S'), std::nullopt,
       0x8014},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(onDrive(kAccessList));
    if (c.before) writeOnDrive(kAccessList, *c.before);
    useInput("<cert-cn>cms1.example.com</cert-cn><admin><password-hash>"s + c.passwordHash +
             "</password-hash><verify-hash>00112233445566778899aabbccddeeff</verify-hash></admin>");
    run();
    EXPECT_EQ(c.after ? c.after : c.before, readOnDrive(kAccessList));
    const std::string codes = resultFile().substr(16);
    const std::string code{static_cast<char>(c.code & 0xff), static_cast<char>(c.code >> 8)};
    EXPECT_EQ(c.code != 0, codes.find(code) != std::string::npos);
  }
}

TEST_F(WebRepairProgramTest, AConfigurationFileThatCannotBeReadIsReported) {
  // The web agent is known by its older file; its configuration file is there but cannot
  // be read (a directory stands in for a disk error). A product without the file at all is
  // passed over in silence, as before.
  std::filesystem::remove(onDrive(kWebAgentIni));
  std::filesystem::create_directories(onDrive(kWebAgentIni));
  writeOnDrive("quinta/wbem/homepage/qtrwebag.ini", "[Settings]\r\n");
  run();
  EXPECT_EQ(resultFileBytes(2, {0x8012, 0x0007, 0x0001, 0x0002, 0x0003, 0x0005, 0x0008}), resultFile());
  EXPECT_FALSE(testsupport::fileExists(onDrive(kWebCertificate)));
}

TEST_F(WebRepairProgramTest, ACertificateNameThatIsNoWindowsFileNameIsRefused) {
  // Out of the directory; characters Windows refuses in a name; names it would change (a
  // blank or dot at the end); names of devices, whatever follows them.
  for (const char* name : {"..\\..\\..\\WINDOWS\\evil", "x/y", "C:cms", "..", "a<b", "a>b", "a\"b", "a|b", "a?b",
                           "a*b", "a\x01" "b", "a\tb", "cms ", "cms.", "NUL", "com1.example", "Lpt9"}) {
    SCOPED_TRACE(name);
    useInput("<cert-cn>"s + name + "</cert-cn>");
    run();
    EXPECT_EQ(resultFileBytes(2, {0x8018, 0x8018}), resultFile());
  }
  EXPECT_EQ((std::vector<std::string>{}), testsupport::listNames(onDrive("quinta/wbem/certs")));
  EXPECT_FALSE(testsupport::fileExists(onDrive("WINDOWS/evil.pem")));
}

TEST_F(WebRepairProgramTest, ACertificatePathTooLongIsReported) {
  // The emulated machine's files lie below its directory, so their host paths are longer
  // than the machine's own; on Windows the one that must still fit runs past MAX_PATH.
  QV_SKIP_ON_WINDOWS("the emulated machine's host paths are longer than its own");
  // 230 characters, the directory and 10 more stay below 260 for the web agent's
  // directory (19 characters), not for the home page's (24).
  useInput("<cert-cn>" + std::string(230, 'c') + "</cert-cn>");
  run();
  EXPECT_EQ(resultFileBytes(2, {0x0006, 0x8019, 0x0008}), resultFile());
  EXPECT_EQ(fixture("cert.pem"), readOnDrive("quinta/wbem/certs/" + std::string(230, 'c') + ".pem"));
}

TEST_F(WebRepairProgramTest, ServicesThatRefuseToStopAreNeitherAwaitedNorStarted) {
  std::string sections = serviceSection("HomedeckSvc", "\"State\"=dword:00000004\n\"UserControls\"=dword:00000000");
  for (const std::string& service : defaultAgentConfiguration().agentServices) {
    sections += serviceSection(service, "\"AcceptsStop\"=dword:00000000");
  }
  addToRegistry(sections);
  run();
  EXPECT_EQ(resultFileBytes(0, {0x0006, 0x0007, 0x0001, 0x0002, 0x0003, 0x0005, 0x0008}), resultFile());
  EXPECT_EQ(0u, virtualTicks());  // no waiting at all
  EXPECT_EQ(std::to_string(kRunning), state("QtrWebMgmt"));
}

TEST_F(WebRepairProgramTest, AServiceThatNeverStopsEndsTheWaitAfterSixtyPasses) {
  addToRegistry(serviceSection("QtrPerfMon", "\"StopMilliseconds\"=dword:00001388") +  // 5 s
                serviceSection("QtrDiagAgent", "\"StopMilliseconds\"=dword:ffffffff"));
  run();
  EXPECT_EQ(resultFileBytes(2, {0x0006, 0x0007, 0x0001, 0x0002, 0x0003, 0x0005, 0x801A}), resultFile());
  EXPECT_GE(virtualTicks(), 60000u);
  EXPECT_EQ(std::to_string(kRunning), state("QtrPerfMon"));  // stopped in time, started again
  EXPECT_EQ("3", state("QtrDiagAgent"));                    // still stopping
}

TEST_F(WebRepairProgramTest, TheStorageServiceRunning) {
  addToRegistry(serviceSection("Stratavol", "\"State\"=dword:00000004"));
  run();
  EXPECT_EQ(resultFileBytes(1, {0x0006, 0x0007, 0x0001, 0x0002, 0x0003, 0x0005, 0x400D}), resultFile());
}

TEST_F(WebRepairProgramTest, TheInstallationNamesItsOwnAgentServices) {
  testsupport::writeFile(beside("fixagent.cfg"), "AgentServices=QtrWebMgmt,QtrWebHttp\r\n");
  // Had it been stopped, it would never have got running again.
  addToRegistry(serviceSection("QtrFoundation", "\"StartMilliseconds\"=dword:ffffffff"));
  run();
  EXPECT_EQ(resultFileBytes(0, {0x0006, 0x0007, 0x0001, 0x0002, 0x0003, 0x0005, 0x0008}), resultFile());
  // Only the two named services were stopped and started; the others never saw a request.
  EXPECT_EQ(std::to_string(kRunning), state("QtrWebMgmt"));
  EXPECT_EQ(std::to_string(kRunning), state("QtrFoundation"));
}

}  // namespace
}  // namespace fixagent
