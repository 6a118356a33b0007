/*
 * Checks runProgram against a probe child, once running to completion and once hanging past its
 * time limit.
 */
#include "testsupport/program_runner.h"

#include <gtest/gtest.h>

namespace testsupport {
namespace {

TEST(ProgramRunner, CapturesStreamsStatusAndEnvironment) {
  ProgramRun run;
  run.executable = programDirectory() + "/testsupport_runner_probe";
  run.argv = {"probe", "echo"};
  run.env["QV_X"] = "from env";
  run.stdinData = std::string("in\x80put", 6);
  ProgramResult result = runProgram(run);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(3, result.status);
  // The probe's three bytes plus the six of input make 9; the explicit length keeps the NUL from
  // ending the string.
  EXPECT_EQ(std::string("a\0bin\x80put", 9), result.out);
  EXPECT_EQ("from env", result.err);
}

TEST(ProgramRunner, KillsAHungChild) {
  ProgramRun run;
  run.executable = programDirectory() + "/testsupport_runner_probe";
  run.argv = {"probe", "hang"};
  // The probe sleeps for minutes, so one second suffices.
  run.timeoutSeconds = 1;
  ProgramResult result = runProgram(run);
  EXPECT_TRUE(result.timedOut);
  EXPECT_FALSE(result.exited);
}

}  // namespace
}  // namespace testsupport
