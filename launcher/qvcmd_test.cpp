/*
 * Checks how a launcher command derives its program name, splits a string of JVM options, stores
 * those options and ends the process on an error. The two free functions run over tables of inputs
 * and expected results. The storage tests go through a subclass that opens the base class's option
 * table to them. Calls that end the process stand inside EXPECT_EXIT, whose child process takes
 * the exit, so the test program itself goes on.
 */
#include "launcher/qvcmd.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/paths.h"
#include "testsupport/files.h"

namespace {

struct NameCase {
  const char* path;
  const char* name;
};

// Just the last extension is cut, and a dot in a directory name does not count: my.tool.exe gives
// my.tool, and /opt/q.v/bin/qvnode gives qvnode. A path that ends in its separator gives an empty
// name.
TEST(ProgramNameOf, CutsDirectoryAndExtension) {
  const std::vector<NameCase> posix = {
      {"qvnode", "qvnode"},
      {"/opt/qv/bin/qvnode", "qvnode"},
      {"/opt/qv/bin/QVUSER.EXE", "QVUSER"},
      {"my.tool.exe", "my.tool"},
      {"./qvnode", "qvnode"},
      {"/opt/q.v/bin/qvnode", "qvnode"},
      {"C:\\opt\\bin\\qvnode.exe", "C:\\opt\\bin\\qvnode"},  // the backslash separates on Windows only
      {"/opt/bin/", ""},
      {"", ""},
  };
  const std::vector<NameCase> windows = {
      {"qvnode", "qvnode"},
      {"C:\\opt\\bin\\qvnode.exe", "qvnode"},
      {"C:\\opt\\bin\\QVUSER.EXE", "QVUSER"},
      {"my.tool.exe", "my.tool"},
      {".\\qvnode", "qvnode"},
      {"C:\\opt\\q.v\\bin\\qvnode", "qvnode"},
      {"C:/bin/qvnode.exe", "C:/bin/qvnode"},  // the forward slash is no separator there
      {"C:\\opt\\bin\\", ""},
      {"", ""},
  };
  for (const NameCase& c : platform::kWindowsHost ? windows : posix) {
    EXPECT_EQ(c.name, programNameOf(c.path)) << c.path;
  }
}

// Text before the dash is dropped, so abc-Dz=3 yields -Dz=3. A tab does not end an option, and a
// run of spaces yields no empty option.
TEST(SplitJvmOptions, OptionsStartAtADashAndEndAtABlank) {
  const std::string longOption = "-D" + std::string(300, 'x');
  struct Case {
    std::string value;
    std::vector<std::string> options;
  } cases[] = {
      {"-Dx=1 -Dy=2", {"-Dx=1", "-Dy=2"}},
      {"-Xss256k  -Dfoo=bar", {"-Xss256k", "-Dfoo=bar"}},
      {"word -Da", {"-Da"}},
      {"abc-Dz=3", {"-Dz=3"}},
      {"-Da=1\t-Db=2", {"-Da=1\t-Db=2"}},
      {"-Dq=\"a b\"", {"-Dq=\"a"}},  // no quoting: b" is a word without a dash
      {"  -Dlast ", {"-Dlast"}},
      {"-", {"-"}},
      {"", {}},
      {longOption + " -Dshort", {longOption, "-Dshort"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.options, splitJvmOptions(c.value)) << c.value;
}

class ShowingCommand : public QvCMD {
 public:
  // With myShowOptions set, addJVMOption echoes each option to standard output, which the tests
  // capture.
  ShowingCommand() : QvCMD("qvtest", "x/Y") { myShowOptions = true; }
  int count() const { return myOptionCount; }
  const JavaVMOption& option(int i) const { return myOptions[i]; }
};

TEST(AddJVMOption, StoresAndEchoesEachOption) {
  ShowingCommand command;
  ::testing::internal::CaptureStdout();
  command.addJVMOption("-Xint");
  command.addJVMOption("");
  EXPECT_EQ("addJVMOption(): -Xint\naddJVMOption(): \n", ::testing::internal::GetCapturedStdout());
  ASSERT_EQ(2, command.count());
  EXPECT_STREQ("-Xint", command.option(0).optionString);
  EXPECT_STREQ("", command.option(1).optionString);
  EXPECT_EQ(nullptr, command.option(1).extraInfo);
}

TEST(AddJVMOptionDeathTest, TheFortyFirstOptionEndsTheProcess) {
  ShowingCommand command;
  ::testing::internal::CaptureStdout();
  // Fills the table with -Dn=0 to -Dn=39, so the next call is the first one without a free slot.
  for (int i = 0; i < QvCMD::kOptionCapacity; ++i) command.addJVMOption("-Dn=" + std::to_string(i));
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(40, command.count());
  EXPECT_EXIT(command.addJVMOption("-Dn=40"), ::testing::ExitedWithCode(1),
              "^QvWarden::addJVMOption: Insufficient space for option\n$");
}

TEST(ErrorExitDeathTest, MessageGoesToBothStreamsAndNullWritesNothing) {
  QvCMD command("qvtest", "x/Y");
  EXPECT_EXIT(command.errorExit(3, "ERROR:   boom"), ::testing::ExitedWithCode(3), "^ERROR:   boom\n$");
  // The pattern is matched against the child's standard error, so ^$ demands that nothing was
  // written there.
  EXPECT_EXIT(command.errorExit(1, nullptr), ::testing::ExitedWithCode(1), "^$");
}

}  // namespace
