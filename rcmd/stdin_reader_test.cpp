// The standard-input reader driven through a real pipe: a helper program passes its input
// through CLIClient::takeStandardInput until stdinOpen clears, then writes what it took.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/program_runner.h"

namespace rcmdclient {
namespace {

testsupport::ProgramResult passThrough(const std::string& input) {
  testsupport::ProgramRun run;
  run.executable = testsupport::programDirectory() + "/rcmd_stdin_probe";
  run.argv = {run.executable};
  run.stdinData = input;
  run.timeoutSeconds = 60;
  return testsupport::runProgram(run);
}

TEST(TakeStandardInput, EveryByteArrivesExactlyOnce) {
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
  const std::string inputs[] = {
      allBytes + "line\r\n\x1a" + "after Ctrl+Z\r" + std::string(3, '\0'),
      std::string("\x80\xff\0\xfe", 4),
  };
  for (const std::string& input : inputs) {
    const testsupport::ProgramResult result = passThrough(input);
    ASSERT_TRUE(result.exited) << "timed out: " << result.timedOut;
    EXPECT_EQ(0, result.status);
    EXPECT_TRUE(result.out == input) << "took " << result.out.size() << " of " << input.size() << " bytes";
  }
}

TEST(TakeStandardInput, LongInputKeepsItsOrder) {
  std::string input;
  for (int i = 0; input.size() < 300000; ++i) input += std::to_string(i) + '\n';
  const testsupport::ProgramResult result = passThrough(input);
  ASSERT_TRUE(result.exited) << "timed out: " << result.timedOut;
  EXPECT_TRUE(result.out == input) << "took " << result.out.size() << " of " << input.size() << " bytes";
}

TEST(TakeStandardInput, InputWithoutBytesEndsEmpty) {
  const testsupport::ProgramResult result = passThrough("");
  ASSERT_TRUE(result.exited) << "stdinOpen never cleared; timed out: " << result.timedOut;
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.out);
}

}  // namespace
}  // namespace rcmdclient
