// smic as its users meet it: the built program run in a scratch directory, judged by its exit
// status, its exact console text and the files it leaves behind. The name rules it relies on
// are checked directly first.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mibc/mib_compiler.h"
#include "platform/paths.h"
#include "testsupport/files.h"
#include "testsupport/program_runner.h"

namespace mibc {
namespace {

using testsupport::fileExists;
using testsupport::listNames;
using testsupport::readFile;
using testsupport::readTextFile;
using testsupport::TempDir;
using testsupport::writeFile;

// The banner ends with a newline and the texts put after it begin with one, so a blank line
// follows it on the console. The tests compare whole output, so each newline here counts.
const std::string kBanner =
    "\nCorvane Vantorix Mib Compiler, Version 1.0\n"
    "Copyright (c) Corvane. All rights reserved.\n";
const std::string kUsage =
    "\nsmic [-d <dirspec>] <mibfile>\n"
    "The Mib Compiler requires a mib file as input.\n"
    "Example: smic mymib.mib\n"
    "Example: smic -d mibsdir mymib.mib\n";
const std::string kSuccess = "\nMib Compilation completed successfully\n";
// Unlike kSuccess and kFailed this text has no newline at its end; a run with warnings stops right
// after the last word.
const std::string kWarnings = "\nMib file compilation completed with warnings";
const std::string kFailed = "\nMib compilation failed.\n";

// What demo.mib compiles into, line for line.
const std::string kDemoCfg =
    "#-MIBFILE: demo.mib\n"
    "\n"
    "DEMO-MIB DEFINITIONS ::= BEGIN\n"
    "\n"
    "\n"
    "DemoState ::=\n"
    "\tINTEGER {\n"
    "\tup(1),\n"
    "\tdown(2)\n"
    "\t}\n"
    "\n"
    "demo OBJECT IDENTIFIER ::= { enterprises 99999 }\n"
    "\n"
    "demoState OBJECT-TYPE\n"
    "\tSYNTAX INTEGER {\n"
    "\tup(1),\n"
    "\tdown(2)\n"
    "\t}\n"
    "\tACCESS read-only\n"
    "\tSTATUS mandatory\n"
    "\tDESCRIPTION \"State.\"\n"
    "\t::= { demo 1 }\n"
    "\n"
    "\n"
    "END\n"
    "\n";

// The regenerated definitions of ifuser.mib, as they end its .cfg.
const std::string kIfUserDefinitions =
    "\nifUser OBJECT IDENTIFIER ::= { enterprises 4242 }\n"
    "\nifUserCount OBJECT-TYPE\n"
    "\tSYNTAX INTEGER\n"
    "\tACCESS read-only\n"
    "\tSTATUS mandatory\n"
    "\tDESCRIPTION \"Interfaces in use.\"\n"
    "\t::= { ifUser 1 }\n"
    "\n"
    "\nEND\n\n";
// An expected ifuser.cfg is this header, then whatever the imports contributed, then
// kIfUserDefinitions. With nothing imported the two meet directly.
const std::string kIfUserHeader = "#-MIBFILE: ifuser.mib\n\nIFUSER-MIB DEFINITIONS ::= BEGIN\n\n";
// Kept apart from the chain of ifIndex because an import that breaks off before its END still
// contributes this type but no chain.
const std::string kInterfaceIndexType = "\nInterfaceIndex ::=\n\tINTEGER (1..2147483647)\n";

// Runs the built smic with cwd as its working directory, so that relative names in arguments and
// the files the program writes stay inside the test's scratch directory. The arguments hold only
// what follows the program's name, which is put in front of them here.
testsupport::ProgramResult runSmic(const std::string& cwd, const std::vector<std::string>& arguments) {
  testsupport::ProgramRun run;
  run.executable = testsupport::programDirectory() + "/smic";
  run.argv = {"smic"};
  run.argv.insert(run.argv.end(), arguments.begin(), arguments.end());
  run.cwd = cwd;
  return testsupport::runConsoleProgram(run);
}

// Copies testdata/fixture to path.
void copyFixture(const std::string& fixture, const std::string& path) {
  std::optional<std::string> content = readFile(std::string(QV_MIBC_TESTDATA) + "/" + fixture);
  // A fatal assertion returns only from the function it stands in, so after a failure here the
  // calling test carries on; the message names the fixture that could not be read.
  ASSERT_TRUE(content.has_value()) << fixture;
  writeFile(path, *content);
}

// The console text up to the point where the input is named; tests append what the run says after
// that. The name is echoed as given on the command line, directory included. Runs that stop at the
// command line print only the banner and their own message.
std::string compiling(const std::string& mibFile) { return kBanner + "\nCompiling " + mibFile + "\n"; }

// --- Name rules ---

TEST(BaseNameTest, CutsAtFirstDotAfterOtherCharacter) {
  // Leading dots do not count as the cut, since no other character stands before them: ../x.mib
  // loses only .mib, and ... stays whole. A dot in a directory name does count, so my.dir/x.mib is
  // cut down to my.
  const struct {
    std::string argument;
    std::string base;
  } cases[] = {
      {"demo.mib", "demo"},         {"a.b.mib", "a"},     {"demo", "demo"},
      {"../x.mib", "../x"},         {"my.dir/x.mib", "my"}, {".hidden.mib", ".hidden"},
      {"...", "..."},               {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(baseNameOf(c.argument), c.base) << c.argument;
  // The trace name follows the same cut before .dbg is added: a.b loses its .b, while a module
  // name without a dot stays whole.
  EXPECT_EQ(traceFileNameFor("a.b"), "a.dbg");
  EXPECT_EQ(traceFileNameFor("IF-MIB"), "IF-MIB.dbg");
}

TEST(ImportFileCandidatesTest, TriesNameAsWrittenThenWithoutMibSuffixThenLowerCased) {
  using Names = std::vector<std::string>;
  // The order is the search order, so a change here changes which file wins when several exist.
  // The second name is lower-cased as well as shortened.
  EXPECT_EQ(importFileCandidates("IF-MIB"), (Names{"IF-MIB.mib", "if.mib", "if-mib.mib"}));
  // The suffix is recognised in either letter case, so Foo-mib also becomes foo.mib.
  EXPECT_EQ(importFileCandidates("Foo-mib"), (Names{"Foo-mib.mib", "foo.mib", "foo-mib.mib"}));
  // Without a suffix to drop, the second and third names come out the same; the list keeps both,
  // so it has three entries here too.
  EXPECT_EQ(importFileCandidates("SNMPv2-SMI"), (Names{"SNMPv2-SMI.mib", "snmpv2-smi.mib", "snmpv2-smi.mib"}));
  // The suffix is only dropped when something is left in front of it.
  EXPECT_EQ(importFileCandidates("-MIB"), (Names{"-MIB.mib", "-mib.mib", "-mib.mib"}));
}

// --- Command line ---

TEST(SmicProgramTest, WithoutArgumentsPrintsBannerAndUsage) {
  TempDir dir;
  testsupport::ProgramResult result = runSmic(dir.path(), {});
  ASSERT_TRUE(result.exited);
  // A call without arguments counts as a request for the usage text, not as an error, whereas the
  // incomplete -d calls of the next test end with status 1.
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kBanner + kUsage);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(listNames(dir.path()).empty());
}

TEST(SmicProgramTest, DashDWithoutExactlyThreeArgumentsPrintsUsageAndFails) {
  // One, two and four arguments. The directory sub and the file demo.mib in it both exist, so the
  // number of arguments is the only reason for these runs to be turned down.
  const std::vector<std::vector<std::string>> cases = {{"-d"}, {"-d", "sub"}, {"-d", "sub", "demo.mib", "extra"}};
  for (const auto& arguments : cases) {
    TempDir dir;
    testsupport::makeDirectories(dir.file("sub"));
    copyFixture("demo.mib", dir.file("sub/demo.mib"));
    testsupport::ProgramResult result = runSmic(dir.path(), arguments);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.status, 1) << arguments.size();
    EXPECT_EQ(result.out, kBanner + kUsage) << arguments.size();
    // With demo.mib still alone in sub, the run cannot have compiled it there and left an output
    // behind.
    EXPECT_EQ(listNames(dir.file("sub")), (std::vector<std::string>{"demo.mib"}));
  }
}

TEST(SmicProgramTest, DashDToMissingDirectoryFails) {
  TempDir dir;
  testsupport::ProgramResult result = runSmic(dir.path(), {"-d", "nowhere", "demo.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 1);
  // The directory is changed before the input is announced, so there is no Compiling line, and
  // kFailed does not follow either.
  EXPECT_EQ(result.out, kBanner + "\nChange directory to 'nowhere' failed.\n");
  EXPECT_TRUE(listNames(dir.path()).empty());
}

TEST(SmicProgramTest, DashDCompilesInsideThatDirectory) {
  TempDir dir;
  copyFixture("demo.mib", dir.file("mibs/demo.mib"));
  // The input name is taken relative to the -d directory. For that reason neither the console text
  // nor the #-MIBFILE line of the .cfg shows mibs/ in front of demo.mib.
  testsupport::ProgramResult result = runSmic(dir.path(), {"-d", "mibs", "demo.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, compiling("demo.mib") + kSuccess);
  // The output belongs next to the input inside mibs; the directory the program was started in
  // gains nothing.
  EXPECT_EQ(listNames(dir.path()), (std::vector<std::string>{"mibs"}));
  EXPECT_EQ(listNames(dir.file("mibs")), (std::vector<std::string>{"demo.cfg", "demo.mib"}));
  EXPECT_EQ(readTextFile(dir.file("mibs/demo.cfg")), kDemoCfg);
}

// --- Main pass ---

TEST(SmicProgramTest, DemoCompilesIntoTheSelfContainedCfg) {
  TempDir dir;
  copyFixture("demo.mib", dir.file("demo.mib"));
  testsupport::ProgramResult result = runSmic(dir.path(), {"demo.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, compiling("demo.mib") + kSuccess);
  EXPECT_EQ(result.err, "");
  // The file is read as an optional, so a .cfg that was never written makes the comparison fail
  // instead of ending the test program.
  EXPECT_EQ(readTextFile(dir.file("demo.cfg")), kDemoCfg);
  // Comparing the whole listing rather than looking for demo.cfg alone also shows that the
  // temporary files demo.dbg, demo.int and demo.imports are gone after the run.
  EXPECT_EQ(listNames(dir.path()), (std::vector<std::string>{"demo.cfg", "demo.mib"}));
}

TEST(SmicProgramTest, OutputIsNamedByTheBaseNameAndKeepsLongNamesWhole) {
  // The path comes to 100 + 1 + 120 + 4 = 225 characters, while each part stays below the usual
  // limit of 255 for one file name. A name cut short anywhere would show in the console text, the
  // output's name or its first line.
  const std::string longDir(100, 'd');
  const std::string longName(120, 'n');
  const struct {
    std::string directory;  // where the input lies, relative to the working directory
    std::string mibName;
    std::string cfgName;
    // The first line is built from the base name plus .mib, not from the argument: a.b.mib is
    // recorded as a.mib. A directory in front of the name is kept.
    std::string firstLine;
  } cases[] = {
      {"", "a.b.mib", "a.cfg", "#-MIBFILE: a.mib\n"},
      {longDir + "/", longName + ".mib", longName + ".cfg", "#-MIBFILE: " + longDir + "/" + longName + ".mib\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string mibFile = c.directory + c.mibName;
    copyFixture("demo.mib", dir.file(mibFile));
    testsupport::ProgramResult result = runSmic(dir.path(), {mibFile});
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.out, compiling(mibFile) + kSuccess);
    std::optional<std::string> cfg = readTextFile(dir.file(c.directory + c.cfgName));
    ASSERT_TRUE(cfg.has_value()) << c.cfgName;
    EXPECT_EQ(cfg->substr(0, c.firstLine.size()), c.firstLine);
    // From the first newline on, the output must equal that of demo.mib, so the input's name may
    // affect the first line and nothing else.
    EXPECT_EQ(cfg->substr(cfg->find('\n')), kDemoCfg.substr(kDemoCfg.find('\n')));
    std::vector<std::string> expected = {c.cfgName, c.mibName};
    // The listing is compared in sorted order, and that order differs between the cases: a.b.mib
    // comes before a.cfg, but the long name's .cfg comes before its .mib.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listNames(dir.file(c.directory)), expected);
  }
}

TEST(SmicProgramTest, MissingMibFileFailsAtLineZeroAndLeavesNothing) {
  TempDir dir;
  testsupport::ProgramResult result = runSmic(dir.path(), {"nosuch.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, compiling("nosuch.mib") + "\nLine: 0: Failure to open input file nosuch.mib" + kFailed);
  EXPECT_TRUE(listNames(dir.path()).empty());
}

// A failed main pass always names a line and a reason, also where the parse itself met no
// error: a file without a module, or a name that cannot be read as a file.
TEST(SmicProgramTest, EmptyMibFileFails) {
  TempDir dir;
  writeFile(dir.file("empty.mib"), "");
  testsupport::ProgramResult result = runSmic(dir.path(), {"empty.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, compiling("empty.mib") + "\nLine: 1: Error defining object: end of file found" + kFailed);
  EXPECT_EQ(listNames(dir.path()), (std::vector<std::string>{"empty.mib"}));

  writeFile(dir.file("comments.mib"), "-- nothing but a comment\n\n");
  result = runSmic(dir.path(), {"comments.mib"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, compiling("comments.mib") + "\nLine: 3: Error defining object: end of file found" + kFailed);
}

// Forms published modules use, each of which once failed the run (see the fixture).
TEST(SmicProgramTest, PublishedFormsCompile) {
  TempDir dir;
  copyFixture("published_forms.mib", dir.file("published_forms.mib"));
  testsupport::ProgramResult result = runSmic(dir.path(), {"published_forms.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0) << result.out;
  // The exact text also rules out warnings and import messages: a form that is merely tolerated
  // with a warning would fail here although the status stays 0.
  EXPECT_EQ(result.out, compiling("published_forms.mib") + kSuccess);
  // The same column appears in two ways: inside the SEQUENCE, formsAddressType keeps the type name
  // InetAddressType, while its own OBJECT-TYPE spells out the INTEGER values ipv4(1) and ipv6(2).
  EXPECT_EQ(readTextFile(dir.file("published_forms.cfg")),
            "#-MIBFILE: published_forms.mib\n\nPUBLISHED-FORMS-MIB DEFINITIONS ::= BEGIN\n\n\n"
            "forms OBJECT IDENTIFIER ::= { enterprises 4711 }\n\n"
            "formsTable OBJECT-TYPE\n\tSYNTAX SEQUENCE OF FormsEntry\n\tACCESS not-accessible\n"
            "\tSTATUS mandatory\n\tDESCRIPTION \"The forms.\"\n\t::= { forms 1 }\n\n\n"
            "formsEntry OBJECT-TYPE\n\tSYNTAX FormsEntry\n\tACCESS not-accessible\n\tSTATUS mandatory\n"
            "\tDESCRIPTION \"A form.\"\n\tINDEX { formsIndex  }\n\n\t::= { formsTable 1 }\n\n"
            "formsEntry ::=\n\tSEQUENCE {\n\t\tformsIndex Integer32,\n\t\tformsAddressType InetAddressType\n\t\t}\n\n"
            "formsAddressType OBJECT-TYPE\n\tSYNTAX INTEGER {\n\tipv4(1),\n\tipv6(2)\n\t}\n\tACCESS read-only\n"
            "\tSTATUS mandatory\n\tDESCRIPTION \"The address type.\"\n\t::= { formsEntry 2 }\n\n"
            "\nEND\n\n");
}

TEST(SmicProgramTest, DirectoryAsMibFileFailsAtLineZero) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("sub.mib"));
  testsupport::ProgramResult result = runSmic(dir.path(), {"sub.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, compiling("sub.mib") + "\nLine: 0: Failure to open input file sub.mib" + kFailed);
  EXPECT_EQ(listNames(dir.path()), (std::vector<std::string>{"sub.mib"}));
}

// Many published modules end right after their final END.
TEST(SmicProgramTest, FileEndingRightAfterEndCompiles) {
  TempDir dir;
  std::optional<std::string> demo = readFile(std::string(QV_MIBC_TESTDATA) + "/demo.mib");
  ASSERT_TRUE(demo.has_value());
  // The fixture is changed in memory: all white space at its end is dropped, so that the D of END
  // becomes the last byte of the input.
  std::string text = *demo;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.pop_back();
  // Guards the test's own premise. If the fixture ever ended in something else, such as a comment,
  // the run below would no longer meet the end of the file directly after END.
  ASSERT_TRUE(text.ends_with("END"));
  writeFile(dir.file("demo.mib"), text);
  testsupport::ProgramResult result = runSmic(dir.path(), {"demo.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(readTextFile(dir.file("demo.cfg")), kDemoCfg);
}

TEST(SmicProgramTest, ParseErrorFailsAndLeavesEarlierOutputsAlone) {
  TempDir dir;
  copyFixture("broken.mib", dir.file("broken.mib"));
  // Stands for the result of an earlier, successful run. A failed run may neither overwrite it nor
  // move it on to broken.cfg_1, so earlier outputs are only shifted once a new one is ready.
  writeFile(dir.file("broken.cfg"), "earlier output\n");
  testsupport::ProgramResult result = runSmic(dir.path(), {"broken.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            compiling("broken.mib") + "\nLine: 2: Error defining OBJECT IDENTIFIER: Expected '::=', found {" + kFailed);
  EXPECT_EQ(readFile(dir.file("broken.cfg")), "earlier output\n");
  // The listing would show a broken.cfg_1 if the earlier output had been shifted, as well as any
  // temporary file left behind.
  EXPECT_EQ(listNames(dir.path()), (std::vector<std::string>{"broken.cfg", "broken.mib"}));
}

// A temporary file that cannot be created ends the run; a directory of that name stands in
// for an unwritable file and must itself survive the clean-up.
TEST(SmicProgramTest, UncreatableTemporaryFileEndsTheRun) {
  const struct {
    std::string blocker;
    // What follows the Compiling line. In these cases kFailed does not appear, and the message for
    // .imports has a form of its own, without a line number but with a newline at the end.
    std::string text;
  } cases[] = {
      {"demo.dbg", "\nLine: 0: Failure to open temporary file demo.dbg"},
      {"demo.int", "\nLine: 0: Failure to open temporary file demo.int"},
      {"demo.imports", "\ncould not open demo.imports for output\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    copyFixture("demo.mib", dir.file("demo.mib"));
    // A directory cannot be opened for writing whoever runs the tests, whereas a read-only file
    // would not stop root.
    testsupport::makeDirectories(dir.file(c.blocker));
    testsupport::ProgramResult result = runSmic(dir.path(), {"demo.mib"});
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.status, 1) << c.blocker;
    EXPECT_EQ(result.out, compiling("demo.mib") + c.text);
    // The blocker is still there, and temporary files the run made before it was stopped are not.
    // Each blocker sorts before demo.mib, so the list needs no sorting.
    EXPECT_EQ(listNames(dir.path()), (std::vector<std::string>{c.blocker, "demo.mib"}));
  }
}

TEST(SmicProgramTest, RefusesToCompileAFileItWouldOverwrite) {
  TempDir dir;
  // The base name of demo.int is demo, so the temporary file of this run would be demo.int, the
  // input itself. Opening it for writing would empty it before it was read.
  copyFixture("demo.mib", dir.file("demo.int"));
  std::optional<std::string> before = readFile(dir.file("demo.int"));
  testsupport::ProgramResult result = runSmic(dir.path(), {"demo.int"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, compiling("demo.int") +
                            "\nCannot compile demo.int: the compiler uses that name for a temporary file.\n");
  // The message alone is not enough; the input must also keep its content, which was taken before
  // the run.
  EXPECT_EQ(readFile(dir.file("demo.int")), before);
  EXPECT_EQ(listNames(dir.path()), (std::vector<std::string>{"demo.int"}));
}

// --- Generations ---

TEST(SmicProgramTest, KeepsTenEarlierOutputsAndThenShiftsNoMore) {
  TempDir dir;
  // Compiles gen.mib with the number of the run in its description, so that each output file tells
  // which run wrote it.
  auto compileRun = [&](int run) {
    std::optional<std::string> demo = readFile(std::string(QV_MIBC_TESTDATA) + "/demo.mib");
    ASSERT_TRUE(demo.has_value());
    std::string mib = *demo;
    // The 8 characters replaced are the word State, its full stop and both quotation marks, so the
    // new text has to bring its own quotation marks.
    mib.replace(mib.find("\"State.\""), 8, "\"run " + std::to_string(run) + "\"");
    writeFile(dir.file("gen.mib"), mib);
    testsupport::ProgramResult result = runSmic(dir.path(), {"gen.mib"});
    ASSERT_TRUE(result.exited);
    ASSERT_EQ(result.status, 0) << result.out;
  };
  // Which run wrote generation k (0 is gen.cfg itself).
  auto runOf = [&](int generation) -> int {
    std::string name = generation == 0 ? "gen.cfg" : "gen.cfg_" + std::to_string(generation);
    std::optional<std::string> cfg = readTextFile(dir.file(name));
    // No run has the number -1, so a missing generation, or one without the mark, fails the
    // comparison with its number in the message instead of throwing.
    if (!cfg) return -1;
    std::size_t at = cfg->find("\"run ");
    // The mark with its quotation mark and blank is 5 characters long, so the number starts at at
    // + 5; stoi stops at the closing quotation mark.
    return at == std::string::npos ? -1 : std::stoi(cfg->substr(at + 5));
  };

  // Eleven runs fill every place exactly: run 11 is in gen.cfg, run 10 in gen.cfg_1, and so on
  // down to run 1 in gen.cfg_10.
  for (int run = 1; run <= 11; ++run) compileRun(run);
  std::vector<std::string> expected = {"gen.cfg"};
  for (int k = 1; k <= 10; ++k) expected.push_back("gen.cfg_" + std::to_string(k));
  expected.push_back("gen.mib");
  // Sorted as text, gen.cfg_10 comes between gen.cfg_1 and gen.cfg_2, so the order in which the
  // names were added would not match the listing.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listNames(dir.path()), expected);
  for (int k = 0; k <= 10; ++k) EXPECT_EQ(runOf(k), 11 - k) << "generation " << k;

  // With every place taken no generation moves; only gen.cfg is replaced.
  compileRun(12);
  EXPECT_EQ(listNames(dir.path()), expected);
  EXPECT_EQ(runOf(0), 12);
  // Generation 1 still holds run 10. The output of run 11, which was in gen.cfg, is the one that
  // is lost, not the oldest.
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(runOf(k), 11 - k) << "generation " << k;

  // A gap lets the generations below it move up by one, and no further.
  ASSERT_EQ(std::remove(dir.file("gen.cfg_3").c_str()), 0);
  compileRun(13);
  EXPECT_EQ(listNames(dir.path()), expected);
  // Before this run the generations from 0 up held runs 12, 10, 9, then 8 in the place removed,
  // then 7 to 1. Runs 9, 10 and 12 each move up one place, which closes the gap at 3, and 7 to 1
  // stay where they are.
  const int expectedRuns[] = {13, 12, 10, 9, 7, 6, 5, 4, 3, 2, 1};
  for (int k = 0; k <= 10; ++k) EXPECT_EQ(runOf(k), expectedRuns[k]) << "generation " << k;
}

// --- Imports ---

TEST(SmicProgramTest, FindsImportedModuleByEachSearchStep) {
  // Each round offers the module under just one of the three candidate names, in a fresh
  // directory, so every step of the search has to succeed by itself.
  for (const std::string fileName : {"IF-MIB.mib", "if.mib", "if-mib.mib"}) {
    TempDir dir;
    copyFixture("ifuser.mib", dir.file("ifuser.mib"));
    copyFixture("if.mib", dir.file(fileName));
    testsupport::ProgramResult result = runSmic(dir.path(), {"ifuser.mib"});
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    // A file system that ignores letter case (Windows) finds if-mib.mib by the name as written.
    const std::string found = platform::kWindowsHost && fileName == "if-mib.mib" ? "IF-MIB.mib" : fileName;
    // The import line ends without a newline, so kSuccess can follow it directly. In the .cfg the
    // chain starts at mib-2 below mgmt, and mgmt itself gets no line.
    EXPECT_EQ(result.out, compiling("ifuser.mib") + "\nProcessing import file: " + found + kSuccess);
    // The imported type and the chain down to ifIndex come before the file's own
    // definitions; the imports of if.mib itself are not followed.
    EXPECT_EQ(readTextFile(dir.file("ifuser.cfg")),
              kIfUserHeader + kInterfaceIndexType +
                  "\nmib-2 OBJECT IDENTIFIER ::= { mgmt 1 }"
                  "\ninterfaces OBJECT IDENTIFIER ::= { mib-2 2 }"
                  "\nifTable OBJECT IDENTIFIER ::= { interfaces 2 }"
                  "\nifEntry OBJECT IDENTIFIER ::= { ifTable 1 }"
                  "\nifIndex OBJECT IDENTIFIER ::= { ifEntry 1 }" +
                  kIfUserDefinitions)
        << fileName;
    std::vector<std::string> expected = {fileName, "ifuser.cfg", "ifuser.mib"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listNames(dir.path()), expected);
  }
}

TEST(SmicProgramTest, NameAsWrittenWinsOverLowerCasedNames) {
  TempDir dir;
  copyFixture("ifuser.mib", dir.file("ifuser.mib"));
  copyFixture("if.mib", dir.file("IF-MIB.mib"));
  // This is the second candidate name. Its text is no module, so reading it as the import could
  // not give the expected console text; the search has to stop at IF-MIB.mib.
  writeFile(dir.file("if.mib"), "not a module\n");
  testsupport::ProgramResult result = runSmic(dir.path(), {"ifuser.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.out, compiling("ifuser.mib") + "\nProcessing import file: IF-MIB.mib" + kSuccess);
}

TEST(SmicProgramTest, MissingImportIsAWarning) {
  TempDir dir;
  copyFixture("ifuser.mib", dir.file("ifuser.mib"));
  testsupport::ProgramResult result = runSmic(dir.path(), {"ifuser.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  // Three names are tried, but only the last one, if-mib.mib, is reported. The run still counts as
  // a success by its status; only the closing text differs.
  EXPECT_EQ(result.out, compiling("ifuser.mib") +
                            "\nFailed to open import file: if-mib.mib"
                            "\ncould not compile module IF-MIB\n" +
                            kWarnings);
  // The main file's definitions are written even though ifIndex could not be followed; the place
  // for imported definitions between header and definitions just stays empty.
  EXPECT_EQ(readTextFile(dir.file("ifuser.cfg")), kIfUserHeader + kIfUserDefinitions);
  EXPECT_EQ(listNames(dir.path()), (std::vector<std::string>{"ifuser.cfg", "ifuser.mib"}));
}

TEST(SmicProgramTest, ImportWhoseTraceFileCannotBeCreatedIsAWarning) {
  TempDir dir;
  copyFixture("ifuser.mib", dir.file("ifuser.mib"));
  copyFixture("if.mib", dir.file("if.mib"));
  // An import's trace file is named after the module, IF-MIB, and not after the file if.mib it was
  // found in, so this directory blocks the import but not the main pass, which uses ifuser.dbg.
  testsupport::makeDirectories(dir.file("IF-MIB.dbg"));
  testsupport::ProgramResult result = runSmic(dir.path(), {"ifuser.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  // Line 0: the import's own count, not where the main file's parse ended.
  EXPECT_EQ(result.out, compiling("ifuser.mib") +
                            "\nLine: 0: Failure to open temporary file IF-MIB.dbg"
                            "\ncould not compile module IF-MIB. init failed.\n" +
                            kWarnings);
  EXPECT_EQ(readTextFile(dir.file("ifuser.cfg")), kIfUserHeader + kIfUserDefinitions);
  // The blocking directory must survive the clean-up here too. It comes first because capital
  // letters sort before small ones.
  EXPECT_EQ(listNames(dir.path()), (std::vector<std::string>{"IF-MIB.dbg", "if.mib", "ifuser.cfg", "ifuser.mib"}));
}

TEST(SmicProgramTest, BrokenImportKeepsItsTypesButNotItsChains) {
  TempDir dir;
  copyFixture("ifuser.mib", dir.file("ifuser.mib"));
  copyFixture("if_unfinished.mib", dir.file("if.mib"));
  testsupport::ProgramResult result = runSmic(dir.path(), {"ifuser.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  // An import that was opened but did not parse to its end prints its error, yet the run closes
  // with kSuccess; kWarnings is for an import that could not be opened or set up.
  EXPECT_EQ(result.out, compiling("ifuser.mib") +
                            "\nProcessing import file: if.mib"
                            "\nLine: 4: Error defining MIB Module: Missing keyword END" +
                            kSuccess);
  // The type read before the error is kept, while the lines from mib-2 to ifIndex are missing
  // altogether, not cut off half-way.
  EXPECT_EQ(readTextFile(dir.file("ifuser.cfg")), kIfUserHeader + kInterfaceIndexType + kIfUserDefinitions);
  EXPECT_EQ(listNames(dir.path()), (std::vector<std::string>{"if.mib", "ifuser.cfg", "ifuser.mib"}));
}

// extuser.mib takes a node and a notification prefix from agent.mib, which registers them
// under a node it imports from vendor.mib.
void copyAgentChain(const TempDir& dir) {
  copyFixture("extuser.mib", dir.file("extuser.mib"));
  copyFixture("agent.mib", dir.file("agent.mib"));
  copyFixture("vendor.mib", dir.file("vendor.mib"));
}

TEST(SmicProgramTest, ImportedNamesAreFollowedToTheirRootAndNotificationsToTheirEnterprise) {
  TempDir dir;
  copyAgentChain(dir);
  testsupport::ProgramResult result = runSmic(dir.path(), {"extuser.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  // vendor.mib is read quietly: no line of its own, not its warning, not its row's type.
  EXPECT_EQ(result.out, compiling("extuser.mib") + "\nProcessing import file: agent.mib" + kSuccess);
  // Parents come before their children, so each line names a node already defined, back to
  // enterprises. Both agentExtensions and agentNotificationPrefix hang below vendorObjects, which
  // is written only once.
  EXPECT_EQ(readTextFile(dir.file("extuser.cfg")),
            "#-MIBFILE: extuser.mib\n\nEXTUSER-MIB DEFINITIONS ::= BEGIN\n\n"
            "\nvendor OBJECT IDENTIFIER ::= { enterprises 8072 }"
            "\nvendorObjects OBJECT IDENTIFIER ::= { vendor 1 }"
            "\nagentExtensions OBJECT IDENTIFIER ::= { vendorObjects 3 }"
            "\nagentNotificationPrefix OBJECT IDENTIFIER ::= { vendorObjects 4 }"
            "\nagentNotifications OBJECT IDENTIFIER ::= { agentNotificationPrefix 0 }"
            "\nextUser OBJECT IDENTIFIER ::= { agentExtensions 1 }\n"
            // Under a 0 node the trap's enterprise is the node above it; its number is the subid.
            "\nextAlarm TRAP-TYPE\n\tENTERPRISE agentNotificationPrefix\n"
            "DESCRIPTION \"Something happened.\"\n\t::= 5\n\n"
            "\nEND\n\n");
  EXPECT_EQ(listNames(dir.path()),
            (std::vector<std::string>{"agent.mib", "extuser.cfg", "extuser.mib", "vendor.mib"}));
}

TEST(SmicProgramTest, AFileReadForAChainShowsItsMessagesWhenItsImportPassComes) {
  TempDir dir;
  copyAgentChain(dir);
  // AGENT-MIB is listed first, so vendor.mib is already read for the chain of agentExtensions
  // before the import pass for VENDOR-MIB begins.
  writeFile(dir.file("both.mib"),
            "BOTH-MIB DEFINITIONS ::= BEGIN\n"
            "IMPORTS agentExtensions FROM AGENT-MIB vendor FROM VENDOR-MIB;\n"
            "both OBJECT IDENTIFIER ::= { agentExtensions 7 }\n"
            "END\n");
  testsupport::ProgramResult result = runSmic(dir.path(), {"both.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, compiling("both.mib") +
                            "\nProcessing import file: agent.mib"
                            "\nProcessing import file: vendor.mib"
                            "\nLine: 16: Warning: Expected comma, found vendorName" +
                            kSuccess);
  // A missing .cfg becomes an empty text, which fails the check below instead of throwing.
  const std::string cfg = readTextFile(dir.file("both.cfg")).value_or("");
  // Only the start is compared. vendor is both imported by name and an ancestor of
  // agentExtensions, and it has to stand ahead of the nodes below it.
  EXPECT_TRUE(cfg.starts_with("#-MIBFILE: both.mib\n\nBOTH-MIB DEFINITIONS ::= BEGIN\n\n"
                              "\nvendor OBJECT IDENTIFIER ::= { enterprises 8072 }"
                              "\nvendorObjects OBJECT IDENTIFIER ::= { vendor 1 }"
                              "\nagentExtensions OBJECT IDENTIFIER ::= { vendorObjects 3 }\n"))
      << cfg;
}

// A registration with several numbers after its parent, notifications under a 0 that has
// no name, and values that start at a root's number: each numbered node is defined once,
// before the first definition that names it, also where the main file and an imported
// module both hang below it (transmission_94).
TEST(SmicProgramTest, RegistrationsOfSeveralNumbersDefineEachNodeOnceBeforeItsUse) {
  TempDir dir;
  copyFixture("registrations.mib", dir.file("registrations.mib"));
  copyFixture("REG-TC-MIB.mib", dir.file("REG-TC-MIB.mib"));
  // The fixture lies in a subdirectory but is copied under the module's name as written, the first
  // name the import search tries.
  copyFixture("standard/SNMPv2-SMI.mib", dir.file("SNMPv2-SMI.mib"));
  testsupport::ProgramResult result = runSmic(dir.path(), {"registrations.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, compiling("registrations.mib") +
                            "\nProcessing import file: SNMPv2-SMI.mib"
                            "\nProcessing import file: REG-TC-MIB.mib" +
                            kSuccess);
  // For a value that starts at iso and goes on with 3 6 1 4 1 4711 9, the numbers up to 4711
  // become the six nodes from iso_3 to iso_3_6_1_4_1_4711, and regProduct keeps the 9 as its own.
  // Nodes below one the main file defines, regTraps_0 and regMIB_2, can only be written after that
  // parent, so they stand among the main file's definitions.
  EXPECT_EQ(readTextFile(dir.file("registrations.cfg")),
            "#-MIBFILE: registrations.mib\n\nREGISTRATIONS-MIB DEFINITIONS ::= BEGIN\n\n"
            "\nExtUTCTime ::=\n\tOCTET STRING (SIZE(11|13))\n"
            "\nObjectName ::=\n\tOBJECT IDENTIFIER\n"
            "\nNotificationName ::=\n\tOBJECT IDENTIFIER\n"
            "\nmib-2 OBJECT IDENTIFIER ::= { mgmt 1 }"
            "\ntransmission OBJECT IDENTIFIER ::= { mib-2 10 }"
            "\nzeroDotZero OBJECT IDENTIFIER ::= { ccitt 0 }"
            // The imported module's chain and the main file's own registration share it.
            "\ntransmission_94 OBJECT IDENTIFIER ::= { transmission 94 }"
            "\nregTcMIB OBJECT IDENTIFIER ::= { transmission_94 2 }"
            // Below a fixed node: after the chains, ahead of the main file's definitions.
            "\niso_3 OBJECT IDENTIFIER ::= { iso 3 }"
            "\niso_3_6 OBJECT IDENTIFIER ::= { iso_3 6 }"
            "\niso_3_6_1 OBJECT IDENTIFIER ::= { iso_3_6 1 }"
            "\niso_3_6_1_4 OBJECT IDENTIFIER ::= { iso_3_6_1 4 }"
            "\niso_3_6_1_4_1 OBJECT IDENTIFIER ::= { iso_3_6_1_4 1 }"
            "\niso_3_6_1_4_1_4711 OBJECT IDENTIFIER ::= { iso_3_6_1_4_1 4711 }"
            // Named nodes on the way of two values, each once.
            "\norg OBJECT IDENTIFIER ::= { iso 3 }"
            "\ndod OBJECT IDENTIFIER ::= { org 6 }"
            "\ninternet OBJECT IDENTIFIER ::= { dod 1 }"
            "\nprivate OBJECT IDENTIFIER ::= { internet 4 }"
            "\nacme OBJECT IDENTIFIER ::= { private 4711 }"
            "\nregMIB OBJECT IDENTIFIER ::= { transmission_94 1 }\n"
            "\nregTraps OBJECT IDENTIFIER ::= { regMIB 1 }\n"
            "\nregTraps_0 OBJECT IDENTIFIER ::= { regTraps 0 }\n"
            "\nregMIB_2 OBJECT IDENTIFIER ::= { regMIB 2 }\n"
            "\nregCount OBJECT-TYPE\n\tSYNTAX INTEGER\n\tACCESS read-only\n\tSTATUS mandatory\n"
            "\tDESCRIPTION \"Count.\"\n\t::= { regMIB_2 3 }\n\n"
            "\nregNull OBJECT IDENTIFIER ::= { ccitt 0 }\n"
            "\nregProduct OBJECT IDENTIFIER ::= { iso_3_6_1_4_1_4711 9 }\n"
            "\nregVendor OBJECT IDENTIFIER ::= { acme 1 }\n"
            "\nregVendorLeaf OBJECT IDENTIFIER ::= { regVendor 1 }\n"
            "\nregSibling OBJECT IDENTIFIER ::= { acme 2 }\n"
            // { regTraps 0 n } is the SMIv1 trap n of the enterprise regTraps.
            "\nregAlarm TRAP-TYPE\n\tENTERPRISE regTraps\n\tVARIABLES { regCount }\n"
            "DESCRIPTION \"Alarm.\"\n\t::= 1\n\n"
            "\nregCleared TRAP-TYPE\n\tENTERPRISE regTraps\nDESCRIPTION \"Cleared.\"\n\t::= 2\n\n"
            "\nEND\n\n");
}

// A directory named like an import file is no module: the search goes on with its next name.
TEST(SmicProgramTest, ImportSearchPassesOverDirectories) {
  TempDir dir;
  copyFixture("ifuser.mib", dir.file("ifuser.mib"));
  // The directory takes the first candidate name. As the other two do not exist yet, the search
  // must end as for a missing import.
  testsupport::makeDirectories(dir.file("IF-MIB.mib"));
  testsupport::ProgramResult missing = runSmic(dir.path(), {"ifuser.mib"});
  ASSERT_TRUE(missing.exited);
  EXPECT_EQ(missing.status, 0);
  EXPECT_EQ(missing.out, compiling("ifuser.mib") +
                             "\nFailed to open import file: if-mib.mib"
                             "\ncould not compile module IF-MIB\n" +
                             kWarnings);

  // Now the second candidate exists beside the directory, so the same command has to get past the
  // first name and find it.
  copyFixture("if.mib", dir.file("if.mib"));
  testsupport::ProgramResult found = runSmic(dir.path(), {"ifuser.mib"});
  ASSERT_TRUE(found.exited);
  EXPECT_EQ(found.status, 0);
  EXPECT_EQ(found.out, compiling("ifuser.mib") + "\nProcessing import file: if.mib" + kSuccess);
  // The first run left a .cfg without ifIndex, so finding it here shows that the second run wrote
  // a new one.
  EXPECT_NE(std::string::npos, readTextFile(dir.file("ifuser.cfg")).value_or("").find("\nifIndex OBJECT IDENTIFIER"));
}

// A file that cannot be read to its end fails the run, whether it is imported or read only
// to follow a chain; so does a temporary file the .cfg is made of that cannot be written
// whole. The earlier output stays as it was. The process's own memory at address 0, which
// is never mapped, is a file that opens and then fails to read or write.
TEST(SmicProgramTest, AFileThatCannotBeReadOrWrittenWholeFailsTheRun) {
  QV_SKIP_ON_WINDOWS("a file that fails to read, /proc/self/mem");
  const std::string processed = compiling("ifuser.mib") + "\nProcessing import file: if.mib";
  const struct {
    std::string unreadable;
    std::string out;
  } cases[] = {
      {"if.mib", processed + "\nLine: 1: Failure to open input file if.mib" + kFailed},
      {"vendor.mib", processed + "\nLine: 1: Failure to open input file vendor.mib" + kFailed},
      {"ifuser.imports", processed + "\ncould not write ifuser.imports\n"},
      {"ifuser.int", compiling("ifuser.mib") + "\ncould not write ifuser.int\n" + kFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unreadable);
    TempDir dir;
    // ifuser.mib imports from if.mib, which for this test registers below vendor.mib's node.
    copyFixture("ifuser.mib", dir.file("ifuser.mib"));
    // Registering ifIndex below vendorObjects makes the run open vendor.mib as well, which the
    // case for that file depends on.
    writeFile(dir.file("if.mib"),
              "IF-MIB DEFINITIONS ::= BEGIN\nIMPORTS vendorObjects FROM VENDOR-MIB;\n"
              "ifIndex OBJECT IDENTIFIER ::= { vendorObjects 9 }\nEND\n");
    copyFixture("vendor.mib", dir.file("vendor.mib"));
    writeFile(dir.file("ifuser.cfg"), "earlier output\n");
    // A link cannot be created over an existing file, so an input has to go first. For the two
    // temporary files there is nothing to remove, which is no error for this function.
    std::filesystem::remove(dir.file(c.unreadable));
    testsupport::makeSymlink("/proc/self/mem", dir.file(c.unreadable));
    testsupport::ProgramResult result = runSmic(dir.path(), {"ifuser.mib"});
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, c.out);
    // The failure comes at different stages, from the main pass to the writing of the imports, but
    // in none of them may the earlier output have been touched.
    EXPECT_EQ(readFile(dir.file("ifuser.cfg")), "earlier output\n");
    // The four are ifuser.mib, if.mib, vendor.mib and ifuser.cfg. An input replaced by a link
    // still counts as one; a link that stood in for a temporary file must be gone.
    EXPECT_EQ(listNames(dir.path()).size(), 4u) << "the three inputs and the earlier output stay, nothing else";
  }
}

TEST(SmicProgramTest, ImportsGoingRoundInACircleEndTheChain) {
  TempDir dir;
  writeFile(dir.file("main.mib"),
            "MAIN-MIB DEFINITIONS ::= BEGIN\nIMPORTS y FROM A-MIB;\nm OBJECT IDENTIFIER ::= { y 1 }\nEND\n");
  writeFile(dir.file("a.mib"),
            "A-MIB DEFINITIONS ::= BEGIN\nIMPORTS x FROM B-MIB;\ny OBJECT IDENTIFIER ::= { x 2 }\nEND\n");
  // Neither module defines x: a.mib takes it from B-MIB and b.mib takes it back from A-MIB. A
  // search without a memory of where it has been would go from one to the other for ever.
  writeFile(dir.file("b.mib"), "B-MIB DEFINITIONS ::= BEGIN\nIMPORTS x FROM A-MIB;\nEND\n");
  testsupport::ProgramResult result = runSmic(dir.path(), {"main.mib"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, compiling("main.mib") + "\nProcessing import file: a.mib" + kSuccess);
  // The chain ends at the last node that has a definition, y. Its parent x is named but gets no
  // line, and the run still succeeds without a message.
  EXPECT_EQ(readTextFile(dir.file("main.cfg")),
            "#-MIBFILE: main.mib\n\nMAIN-MIB DEFINITIONS ::= BEGIN\n\n"
            "\ny OBJECT IDENTIFIER ::= { x 2 }"
            "\nm OBJECT IDENTIFIER ::= { y 1 }\n"
            "\nEND\n\n");
}

}  // namespace
}  // namespace mibc

namespace mibc {
namespace {

TEST(SmicProgramTest, StartedWithoutStandardStreamsItsFilesHoldOnlyTheirOwn) {
  // The trace, temporary and output files must not take the numbers of the missing streams:
  // the console text would go into them.
  TempDir dir;
  copyFixture("demo.mib", dir.file("demo.mib"));
  // An ordinary run supplies the reference content, so the second run is compared with what the
  // same program writes when it has its streams.
  ASSERT_EQ(0, runSmic(dir.path(), {"demo.mib"}).status);
  const std::optional<std::string> expected = readFile(dir.file("demo.cfg"));
  // With the first output removed, the second run has nothing to shift to demo.cfg_1, and the
  // final listing can be just the output and the input.
  std::filesystem::remove(dir.file("demo.cfg"));
  std::filesystem::remove(dir.file("demo.cfg_1"));
  testsupport::ProgramRun run;
  run.executable = testsupport::programDirectory() + "/smic";
  run.argv = {"smic", "demo.mib"};
  run.cwd = dir.path();
  // On POSIX systems a newly opened file gets the lowest free descriptor. With 0, 1 and 2 closed,
  // the program's first files would get just these numbers, and text meant for the console would
  // end up in them.
  run.stdinClosed = run.stdoutClosed = run.stderrClosed = true;
  const testsupport::ProgramResult result = testsupport::runProgram(run);
  // There is no console text to compare with its streams closed, so the exit status and the files
  // have to show the result.
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(expected, readFile(dir.file("demo.cfg")));
  EXPECT_EQ((std::vector<std::string>{"demo.cfg", "demo.mib"}), testsupport::listNames(dir.path()));
}

TEST(SmicProgramTest, ACfgThatCannotBeWrittenWholeFailsTheRun) {
  QV_SKIP_ON_WINDOWS("a full device, /dev/full");
  TempDir dir;
  copyFixture("demo.mib", dir.file("demo.mib"));
  // All ten generations kept, so the .cfg itself is replaced: through its link, onto a full
  // device, which is written to as it is, never replaced.
  for (int n = 1; n <= 10; ++n) writeFile(dir.file("demo.cfg_" + std::to_string(n)), "kept\n");
  // On Linux /dev/full opens for writing like any file, but each write to it fails for lack of
  // space.
  testsupport::makeSymlink("/dev/full", dir.file("demo.cfg"));
  testsupport::ProgramResult result = runSmic(dir.path(), {"demo.mib"});
  EXPECT_EQ(1, result.status);
  // The compilation went through and only the last step failed, so the text names the output and
  // has neither kSuccess nor kFailed after it.
  EXPECT_EQ(compiling("demo.mib") + "\ncould not write demo.cfg\n", result.out);
  // Cleaning up after the failure must not delete the link or put a regular file in its place.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("demo.cfg")));
  // The target needs a check of its own: a program run as root that replaced or removed what the
  // link points to would damage the device for the whole system.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  EXPECT_EQ("kept\n", readFile(dir.file("demo.cfg_1")).value_or(""));
  EXPECT_EQ(12u, testsupport::listNames(dir.path()).size()) << "the mib, the .cfg and ten generations, nothing more";
}

}  // namespace
}  // namespace mibc
