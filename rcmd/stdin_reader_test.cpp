// The standard-input reader driven through a real pipe: a helper program passes its input
// through CLIClient::takeStandardInput until stdinOpen clears, then writes what it took.
//
// The reader uses the C library's standard input as the host gives it: binary on POSIX,
// text mode on Windows, where a carriage return before a line feed is dropped and a Ctrl+Z
// ends the input.
#include <gtest/gtest.h>

#include <string>

#include "platform/paths.h"
#include "testsupport/program_runner.h"

namespace rcmdclient {
namespace {

// Returns the bytes the probe says it took, decoded from its hexadecimal digits.
std::string decodeHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

testsupport::ProgramResult passThrough(const std::string& input) {
  testsupport::ProgramRun run;
  run.executable = testsupport::programDirectory() + "/rcmd_stdin_probe";
  run.argv = {run.executable};
  run.stdinData = input;
  run.timeoutSeconds = 60;
  testsupport::ProgramResult result = testsupport::runProgram(run);
  EXPECT_EQ(0u, result.out.size() % 2) << "not hexadecimal: " << result.out;
  result.out = decodeHex(result.out);
  return result;
}

TEST(TakeStandardInput, EveryByteArrivesExactlyOnce) {
  // Every byte value but Ctrl+Z first, so that Windows reads them all before its end.
  std::string everyByteButCtrlZ;
  for (int b = 0; b < 256; ++b) {
    if (b != 0x1a) everyByteButCtrlZ.push_back(static_cast<char>(b));
  }
  const std::string highBytes("\x80\xff\0\xfe", 4);
  struct Case {
    std::string input;
    std::string posix;    // binary: every byte as it came
    std::string windows;  // text mode
  } cases[] = {
      {everyByteButCtrlZ + "line\r\n\x1a" + "after Ctrl+Z\r" + std::string(3, '\0'),
       everyByteButCtrlZ + "line\r\n\x1a" + "after Ctrl+Z\r" + std::string(3, '\0'), everyByteButCtrlZ + "line\n"},
      {highBytes + "a\r\r\nb\rc\r", highBytes + "a\r\r\nb\rc\r", highBytes + "a\r\nb\rc\r"},
  };
  for (const Case& c : cases) {
    const std::string& expected = platform::kWindowsHost ? c.windows : c.posix;
    const testsupport::ProgramResult result = passThrough(c.input);
    ASSERT_TRUE(result.exited) << "timed out: " << result.timedOut;
    EXPECT_EQ(0, result.status);
    EXPECT_TRUE(result.out == expected) << "took " << result.out.size() << " bytes, expected " << expected.size();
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
