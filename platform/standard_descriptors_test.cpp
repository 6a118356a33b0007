#include "platform/standard_descriptors.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/files.h"
#include "testsupport/program_runner.h"

// The probe (standard_descriptors_probe.cpp) is started with some of its standard streams
// closed and opens a file of its own afterwards, as every program does; it writes into
// that file which descriptor the file took and how its standard streams behaved.
namespace platform {
namespace {

struct Closed {
  const char* name;
  bool in, out, err;
};

class StandardDescriptorsTest : public ::testing::Test {
 protected:
  testsupport::ProgramResult runProbe(const Closed& closed, const char* mode) {
    testsupport::ProgramRun run;
    run.executable = testsupport::programDirectory() + "/platform_standard_descriptors_probe";
    run.argv = {"probe", mode, dir_.file("own.txt")};
    run.stdinData = "abc";
    run.stdinClosed = closed.in;
    run.stdoutClosed = closed.out;
    run.stderrClosed = closed.err;
    return testsupport::runProgram(run);
  }
  // The probe's report, its first line (the descriptor its file took) apart.
  std::string report(int* descriptor) {
    const std::string text = testsupport::readTextFile(dir_.file("own.txt")).value_or("");
    const size_t at = text.find("descriptor ");
    const size_t end = text.find('\n', at);
    if (at == std::string::npos || end == std::string::npos) return "<no report> " + text;
    *descriptor = std::stoi(text.substr(at + 11, end - at - 11));
    return text.substr(0, at) + text.substr(end + 1);
  }

  testsupport::TempDir dir_;
};

TEST_F(StandardDescriptorsTest, ClosedStreamsLeadToTheNullDeviceAndNoFileTakesTheirPlace) {
  const Closed cases[] = {{"input", true, false, false},
                          {"output", false, true, false},
                          {"error", false, false, true},
                          {"all three", true, true, true}};
  for (const Closed& c : cases) {
    testsupport::ProgramResult result = runProbe(c, "guarded");
    ASSERT_TRUE(result.exited) << c.name;
    EXPECT_EQ(0, result.status) << c.name;
    std::string expected = c.in ? "input ''\n" : "input 'abc'\n";
    expected += "out ok\nerr ok\n";
#ifdef _WIN32
    expected += "handles ok ok ok\n";
#endif
    int descriptor = -1;
    EXPECT_EQ(expected, report(&descriptor)) << c.name;
    EXPECT_GE(descriptor, 3) << c.name << ": the file took a standard stream's place";
    EXPECT_EQ(c.out ? "" : "out", result.out) << c.name;
    EXPECT_EQ(c.err ? "" : "err", result.err) << c.name;
  }
}

TEST_F(StandardDescriptorsTest, WithoutTheGuardAFileTakesAClosedStreamsPlace) {
  QV_SKIP_ON_WINDOWS("the C runtime keeps descriptors 0 to 2 for the standard streams even without a handle");
  runProbe({"output", false, true, false}, "unguarded");
  int descriptor = -1;
  // What the program meant for its standard output lands in its own file.
  EXPECT_EQ("outinput 'abc'\nout ok\nerr ok\n", report(&descriptor));
  EXPECT_EQ(1, descriptor);
}

}  // namespace
}  // namespace platform
