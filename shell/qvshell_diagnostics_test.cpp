// The launcher's diagnostic settings on the Java 17 machine it is linked with: the profiler
// and the garbage-collector log of QV_EPROF_TRACE and QV_GC_TRACE, and the warning for an
// installation without its Java runtime. Each runs a real command.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "testsupport/files.h"
#include "testsupport/launcher_installation.h"
#include "testsupport/program_runner.h"

namespace {

using testsupport::ProgramResult;
using testsupport::ProgramRun;

// Google Test builds a new fixture for each test, so each starts with an installation of its own
// and the log files of one test are not seen by another.
class QvShellDiagnosticsTest : public ::testing::Test {
 protected:
  ProgramRun command(const std::string& name) { return install_.run("qvshell", name, {}); }
  std::vector<std::string> logs() const { return testsupport::listNames(install_.base() + "/logs"); }

  testsupport::LauncherInstallation install_;
};

TEST_F(QvShellDiagnosticsTest, AProfiledCommandRunsAndLeavesARecording) {
  ProgramRun run = command("qvversion");
  run.env["QV_EPROF_TRACE"] = "1";
  // runProgram needs no qualifier: its argument's type belongs to testsupport, so
  // argument-dependent lookup finds it there.
  const ProgramResult result = runProgram(run);
  EXPECT_EQ(0, result.status) << result.out << result.err;
  const std::vector<std::string> files = logs();
  ASSERT_EQ(1u, files.size());
  // The digits between the command name and the suffix vary from run to run, so only their shape
  // is checked, as in qvversion.1234.jfr.
  EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(qvversion\.\d+\.jfr)"))) << files[0];
  EXPECT_GT(std::filesystem::file_size(install_.base() + "/logs/" + files[0]), 0u);
}

TEST_F(QvShellDiagnosticsTest, TheGarbageCollectorLogsIntoItsFileAndNotOnTheConsole) {
  // The untraced run is the yardstick: one collector line on either stream of the traced run would
  // make the comparisons below fail.
  const ProgramResult plain = runProgram(command("qvversion"));
  ProgramRun run = command("qvversion");
  run.env["QV_GC_TRACE"] = "1";
  const ProgramResult traced = runProgram(run);
  EXPECT_EQ(0, traced.status) << traced.err;
  EXPECT_EQ(plain.out, traced.out);
  EXPECT_EQ(plain.err, traced.err);
  // Both runs share this installation, so a single file also shows that the plain run left no log.
  EXPECT_EQ((std::vector<std::string>{"qvversion.gc.log"}), logs());
  // The collector's log names the collector in use in a line with "Using "; a missing file reads
  // as empty text and fails here.
  EXPECT_NE(std::string::npos,
            testsupport::readFile(install_.base() + "/logs/qvversion.gc.log").value_or("").find("Using "));
}

TEST_F(QvShellDiagnosticsTest, AnInstallationWithoutItsJavaRuntimeIsNamed) {
  // The same command first runs with its runtime in place, so the warning checked below can only
  // come from the removal.
  EXPECT_EQ(std::string::npos, runProgram(command("qvversion")).err.find("WARNING"));
  std::filesystem::remove(install_.base() + "/j2re");
  const ProgramResult result = runProgram(command("qvversion"));
  EXPECT_TRUE(result.err.starts_with("WARNING: qvversion expected a Java runtime in " + install_.base() +
                                     "/j2re/ and found nothing there.\n"))
      << result.err;
}

}  // namespace
