/*
 * Checks the trace facility: the layout of its lines, their selection by level, the parsing of
 * level lists and the opening of the trace file. The fixture's tests write into a temporary file
 * and read it back, most of them with inner and outer as a small call tree. The remaining tests
 * call dbgInit, QvDebugInit or the helpers directly. The trace state is global to the process, so
 * tests that open a stream or set levels put that state back afterwards.
 */
#include "launcher/qvdebug.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "launcher/qvdebuginit.h"
#include "testsupport/files.h"

namespace {

// Gives each test a fresh trace state writing into a temporary file.
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dbgClearLevels();
    dbgResetIndent();
    // Assigned directly rather than through dbgInit, so the text holds no time stamp. With
    // dbgOwnsStream at 1, dbgClose closes the file, and a tmpfile is removed on closing.
    dbgStream = std::tmpfile();
    dbgOwnsStream = 1;
  }
  void TearDown() override {
    dbgClose();
    dbgClearLevels();
    dbgResetIndent();
  }
  // Reads from the start to the end of the file, which leaves the position at the end again, so a
  // test can call it more than once. dbgStream must be open.
  std::string written() {
    std::fflush(dbgStream);
    std::rewind(dbgStream);
    std::string text;
    // An int keeps EOF distinct from a byte of value 255.
    for (int c; (c = std::fgetc(dbgStream)) != EOF;) text += static_cast<char>(c);
    return text;
  }
};

int innerLeaveLine = 0;
int outerLeaveLine = 0;

void inner() {
  DBG_ENTER("Test::inner");
  DBG_MSG("inside");
  // Must stand directly above DBG_LEAVE, which reports the line it is written on.
  innerLeaveLine = __LINE__ + 1;
  DBG_LEAVE("Test::inner");
}

void outer() {
  DBG_ENTER("Test::outer");
  DBG_MSG("before");
  inner();
  DBG_MSG("after");
  const char* none = nullptr;
  DBG_STR(none);
  std::string name = "qvnode";
  DBG_STR(name.c_str());
  // The trace shows the expression as written, followed by its value: 6 + 40 = 46.
  DBG_INT(name.size() + 40);
  outerLeaveLine = __LINE__ + 1;
  DBG_LEAVE("Test::outer");
}

// A message takes the indentation of the last entry or exit plus four spaces. The line "before"
// follows an entry at depth 0, while "after" follows inner's exit at depth 2 and so stands two
// spaces further right.
TEST_F(TraceTest, LinesAndIndentationFollowTheCallTree) {
  dbgAddLevels(DBG_MESSAGES | DBG_CALLS);
  outer();
  // __FILE__ expands to the path as the compiler was given it, so the comparison holds when the
  // build passes this relative form.
  const std::string f = "launcher/qvdebug_test.cpp";  // 25 characters: wider than the field, never cut
  EXPECT_EQ(f + ":Entering Test::outer()\n" +
                f + ":     before\n" +
                f + ":  Entering Test::inner()\n" +
                f + ":       inside\n" +
                f + ":  Leaving  Test::inner() at " + std::to_string(innerLeaveLine) + "\n" +
                f + ":       after\n" +
                f + ":       none='<NULL>'\n" +
                f + ":       name.c_str()='qvnode'\n" +
                f + ":       name.size() + 40=46\n" +
                f + ":Leaving  Test::outer() at " + std::to_string(outerLeaveLine) + "\n",
            written());
  EXPECT_EQ(0, dbgDepth);
}

TEST_F(TraceTest, ShortFileNamesArePaddedToTwentyCharacters) {
  dbgAddLevels(DBG_MESSAGES);
  dbgWriteMessage("qvcmd", "text");
  EXPECT_EQ("qvcmd               :     text\n", written());
}

TEST_F(TraceTest, LevelsSelectLines) {
  dbgAddLevels(DBG_CALLS);
  outer();
  EXPECT_EQ(std::string::npos, written().find("before")) << "messages need bit 0";
  EXPECT_NE(std::string::npos, written().find("Entering Test::inner"));

  // Gives the second half an empty file and a cleared mask. The framework still calls TearDown
  // once more at the end.
  TearDown();
  SetUp();
  dbgAddLevels(DBG_MESSAGES);
  outer();
  const std::string text = written();
  EXPECT_EQ(std::string::npos, text.find("Entering")) << "calls need bit 31";
  EXPECT_NE(std::string::npos, text.find(":     after\n")) << "the depth never moves without bit 31";
}

// Text without digits counts as 0, so abc sets bit 0, whereas an empty text has no token and sets
// nothing. A number above 31 does not stop the rest: 32,1,99 still sets bit 1.
TEST(TraceLevels, ParseLikeAtoiAndReportNumbersAboveThirtyOne) {
  struct Case {
    const char* text;
    std::uint32_t mask;
    const char* errors;
  } cases[] = {
      {"0", 0x1u, ""},
      {"31", 0x80000000u, ""},
      {"0,31", 0x80000001u, ""},
      {"0,,31", 0x80000001u, ""},
      {",,5,", 0x20u, ""},
      {"-1", 0x80000000u, ""},
      {"-30", 0x4u, ""},
      {"abc", 0x1u, ""},
      {" 7x", 0x80u, ""},
      {"32", 0x0u, "DBG: Bad debug level number - 32\n"},
      {"32,1,99", 0x2u, "DBG: Bad debug level number - 32\nDBG: Bad debug level number - 99\n"},
      {"", 0x0u, ""},
  };
  for (const Case& c : cases) {
    std::int32_t mask = 0;
    // The parser overwrites the commas, and a string literal must not be written to.
    std::string text = c.text;
    ::testing::internal::CaptureStderr();
    dbgParseLevels(text.data(), mask);
    EXPECT_EQ(c.errors, ::testing::internal::GetCapturedStderr()) << c.text;
    EXPECT_EQ(c.mask, static_cast<std::uint32_t>(mask)) << c.text;
  }
  std::int32_t mask = 4;
  dbgParseLevels(nullptr, mask);
  EXPECT_EQ(4, mask);
}

TEST(TraceInit, StampsTheFileAndTakesTheVariablesLevels) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv levels("QV_TEST_LEVELS", "0,31");
  dbgStream = nullptr;
  dbgInit(0x4, "QV_TEST_LEVELS", dir.file("trace").c_str());
  ASSERT_NE(nullptr, dbgStream);
  // Bit 2 comes from the argument, bits 0 and 31 from the variable.
  EXPECT_EQ(static_cast<std::int32_t>(0x80000005u), dbgMask);
  DBG_MSG("one");
  dbgClose();
  EXPECT_EQ(nullptr, dbgStream);
  // A text file: on Windows its line ends are CR LF.
  const std::string text = testsupport::readTextFile(dir.file("trace")).value_or("");
  // "Wed Dec 16 08:21:45 2026\n\n": the time stamp, its own line end, then an empty line.
  ASSERT_GE(text.size(), 26u);
  EXPECT_EQ(24u, text.find('\n'));
  EXPECT_EQ("\n\n", text.substr(24, 2));
  EXPECT_EQ(text.substr(26), "launcher/qvdebug_test.cpp:     one\n");
  dbgClearLevels();
}

TEST(TraceInit, UnopenableFileIsReportedAndNothingIsWritten) {
  testsupport::TempDir dir;
  // The parent directory does not exist, and fopen does not create it, so the open fails.
  const std::string path = dir.file("missing/trace");
  dbgStream = nullptr;
  ::testing::internal::CaptureStderr();
  dbgInit(DBG_MESSAGES | DBG_CALLS, nullptr, path.c_str());
  // Both levels are on, so these macros do reach the writers, which return at the null stream.
  DBG_ENTER("Test::afterFailure");
  DBG_MSG("lost");
  DBG_LEAVE("Test::afterFailure");
  EXPECT_EQ("Can't open debug trace file. '" + path + "'\nError #2 - No such file or directory\n",
            ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(nullptr, dbgStream);
  EXPECT_EQ(1, dbgOwnsStream);
  dbgClearLevels();
  dbgResetIndent();
}

TEST(TraceInit, QvDebugInitStaysOffWithoutLevels) {
  for (std::optional<std::string> value : {std::optional<std::string>(), std::optional<std::string>("")}) {
    testsupport::ScopedEnv trace("QV_DTRACE", value);
    dbgStream = nullptr;
    QvDebugInit{"qvnode"};
    EXPECT_EQ(nullptr, dbgStream);
    EXPECT_EQ(0, dbgMask);
  }
}

TEST(TraceInit, TraceFilePathKeepsLongNamesWhole) {
  EXPECT_EQ("/var/opt/qv/logs/qvnode.dbg.1234", traceFilePath("/var/opt/qv/logs/", "qvnode", 1234));
  const std::string name(120, 'n');
  EXPECT_EQ("/logs/" + name + ".dbg.7", traceFilePath("/logs/", name, 7));
}

}  // namespace
