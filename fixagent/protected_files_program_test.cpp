// fixagent run by an ordinary user on files their owners protect: a file the user could not
// open for writing in place is left as it is and reported as not written, while the rest
// of the repair goes on. HOST2 of web_server.reg, as in the web repair's program tests.
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixagent/program_fixture.h"
#include "fixagent/result_codes.h"
#include "platform/paths.h"

namespace fixagent {
namespace {

const std::string kSetpriv = "/usr/bin/setpriv";

// The result codes of a result file's bytes (resultFileBytes' form).
std::vector<unsigned> codesOf(const std::string& resultFile) {
  std::vector<unsigned> codes;
  for (size_t at = 16; at + 1 < resultFile.size(); at += 2) {
    codes.push_back(static_cast<unsigned char>(resultFile[at]) | static_cast<unsigned char>(resultFile[at + 1]) << 8);
  }
  return codes;
}

class ProtectedFilesProgramTest : public FixagentProgramFixture {
 protected:
  void SetUp() override {
    useWebServer();
  }

  // Gives the whole machine, the program's directory with it, to the ordinary user nobody.
  void giveMachineToNobody() {
#ifndef _WIN32
    namespace fs = std::filesystem;
    ASSERT_EQ(0, ::chown(machine_.path().c_str(), 65534, 65534));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(machine_.path())) {
      ASSERT_EQ(0, ::lchown(entry.path().c_str(), 65534, 65534)) << entry.path();
    }
#endif
  }

  // Runs fixagent as nobody; expects exit code 0 and nothing on standard error.
  void runAsNobody() {
    testsupport::ProgramRun run;
    run.executable = kSetpriv;
    run.argv = {kSetpriv, "--reuid=65534", "--regid=65534", "--clear-groups",
                beside(std::string("fixagent") + platform::kExecutableSuffix)};
    run.env["QV_MACHINE"] = machine_.path();
    const testsupport::ProgramResult result = testsupport::runConsoleProgram(run);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ("", result.err);
  }
};

TEST_F(ProtectedFilesProgramTest, AReadOnlyAgentConfigurationIsLeftAloneAndReported) {
  QV_SKIP_ON_WINDOWS("POSIX user ids and file modes");
#ifndef _WIN32
  if (::geteuid() != 0) GTEST_SKIP() << "running the program as an ordinary user needs root";
#endif
  if (!testsupport::fileExists(kSetpriv)) GTEST_SKIP() << "no setpriv to run the program as an ordinary user";
  giveMachineToNobody();
  // Its owner's own file, which even the owner may not open for writing as it is.
  ASSERT_EQ(0, ::chmod(onDrive(kWebAgentIni).c_str(), 0444));

  runAsNobody();
  const std::vector<unsigned> codes = codesOf(testsupport::readFile(beside("fixagent.log")).value_or(""));
  EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), kAgentConfigurationNotWritten));
  EXPECT_EQ(fixture("qtrwebagx.ini"), readOnDrive(kWebAgentIni));
  struct stat info {};
  ASSERT_EQ(0, ::stat(onDrive(kWebAgentIni).c_str(), &info));
  EXPECT_EQ(0444u, info.st_mode & 07777);
  // The home page's configuration, which the user may write, is repaired all the same.
  EXPECT_NE(std::string::npos, readOnDrive(kHomePageXml).value_or("").find("<trustmode>TrustByCert</trustmode>"));
  EXPECT_EQ(codes.end(), std::find(codes.begin(), codes.end(), kWebAgentCertificateInstalled));
  EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), kHomePageCertificateInstalled));
}

}  // namespace
}  // namespace fixagent
