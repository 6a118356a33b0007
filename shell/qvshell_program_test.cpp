// qvshell as users meet it: started under a command name, with a real Java virtual machine
// running the stand-in classes of an installation made for each test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "shell/command_table.h"
#include "testsupport/files.h"
#include "testsupport/launcher_installation.h"
#include "testsupport/program_runner.h"

namespace {

using testsupport::ProgramResult;
using testsupport::ProgramRun;

// Ends in a slash, because the tests append file names to it directly.
const std::string kTraceDir = "/var/opt/qv/logs/";

// Gives each test its own installation and a short way to describe a run in it. A test may change
// the returned ProgramRun, its environment or its arguments, before passing it to runProgram.
class QvShellTest : public ::testing::Test {
 protected:
  // qvshell started under name, as a link of that name in a bin directory would start it.
  ProgramRun command(const std::string& name, std::vector<std::string> args = {}) {
    return install_.run("qvshell", name, args);
  }
  void useJars(const std::vector<std::string>& jars) { install_.useJars(jars); }

  testsupport::LauncherInstallation install_;
  // Must stay declared after install_: members are initialised in declaration order, and this one
  // calls install_.base().
  const std::string& base_ = install_.base();
};

std::string echo(const std::string& who, const std::vector<std::string>& args) {
  std::string text = who + " received " + std::to_string(args.size()) + " argument(s)\n";
  for (size_t i = 0; i < args.size(); ++i) text += "arg[" + std::to_string(i) + "]=" + args[i] + "\n";
  return text;
}

// Expected ahead of the echo for dispatch commands only, as theirs is the command class that calls
// readKeys.
const char kSetKeys[] = "QvAuthenticate.setKeys() called\n";

// One or more commands of each class. Dispatch and auxiliary commands pass their name on as
// arg[0], tool and init commands do not. "QVUSER.EXE" arrives as "QVUSER": the suffix goes but the
// typed letter case stays, although the table is searched in lower case. The empty argument after
// "--full" must survive as an argument of its own.
TEST_F(QvShellTest, EachCommandClassPassesItsArguments) {
  struct Case {
    std::string typed;
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {"qvnode", {"a", "b"}, kSetKeys + echo("QvCommandDispatcher", {"qvnode", "a", "b"})},
      {"QVUSER.EXE", {}, kSetKeys + echo("QvCommandDispatcher", {"QVUSER"})},
      {"qvdbgui", {"-x"}, kSetKeys + echo("QvDebugMain", {"qvdbgui", "-x"})},
      {"qvversion", {}, echo("QvVersion", {})},
      {"QvVersion", {"--full", ""}, echo("QvVersion", {"--full", ""})},
      {"qvlog", {"z"}, echo("QvAuxillaryDispatcher", {"qvlog", "z"})},
      {"qvinit", {"y"}, echo("QvInit", {"y"})},
  };
  for (const Case& c : cases) {
    ProgramResult result = runProgram(command(c.typed, c.args));
    EXPECT_TRUE(result.exited) << c.typed;
    EXPECT_EQ(0, result.status) << c.typed << result.err;
    EXPECT_EQ(c.out, result.out) << c.typed;
    EXPECT_EQ("", result.err) << c.typed;
  }
}

TEST_F(QvShellTest, ArgumentsAreDecodedWithTheDefaultCharacterSet) {
  ProgramRun run = command("qvnode", {"", "h\xc3\xa9llo \xe2\x82\xac", "tab\there"});
  ProgramResult result = runProgram(run);
  EXPECT_EQ(0, result.status);
  // The bytes c3 a9 must reach Java as the one character 00e9, and e2 82 ac as 20ac. The expected
  // text has such characters, and the tab as 0009, in escaped form, so the comparison itself does
  // not depend on the output's character set.
  EXPECT_EQ(kSetKeys + echo("QvCommandDispatcher", {"qvnode", "", "h\\u00e9llo \\u20ac", "tab\\u0009here"}), result.out);

  run.env["LC_ALL"] = "en_US.ISO-8859-1";  // a locale this machine may lack falls back to plain ASCII
  result = runProgram(run);
  EXPECT_EQ(0, result.status);
  // Only the empty argument is checked in this run, because what becomes of the other characters
  // depends on whether the host has the locale.
  EXPECT_NE(std::string::npos, result.out.find("arg[1]=\n")) << result.out;
}

// The last name has 6 + 250 = 256 characters, one more than the look-up key holds, so it is
// compared without its final x and still matches no row. Both streams stay empty, as main returns
// 1 before the command object exists.
TEST_F(QvShellTest, NamesOutsideTheTableEndWithOneAndNoOutput) {
  for (const std::string& name : {std::string("qvshell"), std::string("qvnodes"), std::string("qvrune"),
                                  std::string(300, 'q'), std::string("qvnode") + std::string(250, 'x')}) {
    ProgramResult result = runProgram(command(name, {"a"}));
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(1, result.status) << name;
    EXPECT_EQ("", result.out);
    EXPECT_EQ("", result.err);
  }
  ProgramRun noArguments = command("qvnode");
  // Without any argument there is no argv[0] to take a command name from, and the run must end
  // like one with an unknown name.
  noArguments.argv.clear();
  ProgramResult result = runProgram(noArguments);
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("", result.out + result.err);
}

// Each row makes the start fail at a different point: the Java class ends the run itself, main is
// not found, the authentication class is not found, or its method is not. The texts are compared
// exactly, down to the number of blanks after "ERROR:".
TEST_F(QvShellTest, JavaFailuresEndWithOneAndTheirMessages) {
  struct Case {
    std::string name;
    std::vector<std::string> jars;
    std::string message;   // on both streams; empty: none
    std::string errStart;  // what standard error holds before the message
  } cases[] = {
      {"qvgethostname", {"standins.jar"}, "",
       "An error occurred trying to execute the command.\n"
       "You must be a member of the administrators group to run this command.\n"},
      {"qvinitialization", {"standins.jar"},
       "ERROR:   qvinitialization cannot find the method main([Ljava/lang/String;)V in the class "
       "com/corvane/qv/config/QvInitialization.",
       "Exception in thread \"main\" java.lang.NoSuchMethodError: static "
       "Lcom/corvane/qv/config/QvInitialization;.main([Ljava/lang/String;)V\n"},
      {"qvnode", {"standins-noauth.jar"}, "ERROR:   qvnode cannot find the QvAuthenticate class.", ""},
      {"qvnode", {"standins-noauth.jar", "standins-nosetkeys.jar"},
       "ERROR:    qvnode cannot find the method QvAuthenticate.setKeys().", ""},
  };
  for (const Case& c : cases) {
    useJars(c.jars);
    ProgramResult result = runProgram(command(c.name, {"a"}));
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(1, result.status) << c.name;
    EXPECT_EQ(c.message, result.out) << c.name;
    // The launcher's message ends in a newline on standard error but not on standard output.
    // Java's own description of an exception, where there is one, comes before it.
    EXPECT_EQ(c.errStart + (c.message.empty() ? "" : c.message + "\n"), result.err) << c.name;
  }
}

TEST_F(QvShellTest, AnExceptionFromMainIsDescribedThenReported) {
  ProgramResult result = runProgram(command("vantorix"));
  EXPECT_EQ(1, result.status);
  const std::string message = "ERROR:   vantorix received an exception from Java Virtual Machine.";
  EXPECT_EQ(message, result.out);
  EXPECT_EQ(0u, result.err.find("Exception in thread \"main\" java.lang.IllegalStateException: stand-in failure\n"
                                "\tat com.corvane.qv.config.QvRC.main(QvRC.java:"))
      << result.err;
  // The closing bracket ends the last stack frame, so the launcher's message must follow the whole
  // stack trace.
  EXPECT_TRUE(result.err.ends_with(")\n" + message + "\n")) << result.err;
}

TEST_F(QvShellTest, TheProcessWaitsForNonDaemonJavaThreads) {
  ProgramResult result = runProgram(command("qvdbdatasave"));
  EXPECT_EQ(0, result.status);
  // The second line comes from a thread still at work when main has returned; a launcher that
  // ended the process at that point would lose it.
  EXPECT_EQ("main returned\nQvRepositorySave worker finished\n", result.out);
}

TEST_F(QvShellTest, AVirtualMachineThatCannotBeCreatedIsReported) {
  ProgramRun run = command("qvversion");
  // "foo" is not a memory size, so the virtual machine refuses the option and is never created.
  run.env["QV_JVM_OPTS"] = "-Xmsfoo";
  ProgramResult result = runProgram(run);
  EXPECT_EQ(1, result.status);
  const std::string message = testsupport::cannotCreateJvmMessage("qvversion");
  EXPECT_EQ(message, result.out);
  // Only the end is compared, which leaves room for what the virtual machine itself writes about
  // the bad option first.
  EXPECT_TRUE(result.err.ends_with(message + "\n")) << result.err;
}

// QV_SHOW_JVM_OPTS works by being set at all, even to an empty string. The echo shows the options
// in the order they were added, which is why the checks below go by index.
TEST_F(QvShellTest, ShowOptionsEchoesTheWholeListEvenWhenSetEmpty) {
  ProgramRun run = command("qvnode");
  run.env["QV_SHOW_JVM_OPTS"] = "";
  run.env["QV_JVM_OPTS"] = "-Dextra=1";
  ProgramResult result = runProgram(run);
  EXPECT_EQ(0, result.status) << result.err;
  std::vector<std::string> shown;
  std::istringstream lines(result.out);
  // Stops at the first line without the prefix, where Java's own output begins. The prefix is 16
  // characters long, hence the substr(16) that leaves the bare option.
  for (std::string line; std::getline(lines, line) && line.rfind("addJVMOption(): ", 0) == 0;) {
    shown.push_back(line.substr(16));
  }
  // Two options from QvDispatchCommand::localVMargs, 23 that the launcher adds itself and one from
  // QV_JVM_OPTS make 26. The user's option is at index 23, so two of the launcher's own come after
  // it, at 24 and 25.
  ASSERT_EQ(2u + 23u + 1u, shown.size()) << result.out;
  EXPECT_EQ("-client", shown[0]);
  EXPECT_EQ("-Xint", shown[1]);
  EXPECT_EQ("-Xms16m", shown[2]);
  EXPECT_EQ("-Djava.class.path=" + base_ + "/lib/qv.jar:" + base_ + "/j2re/lib/jrt-fs.jar:" + base_ +
                "/corvanewebadmin/webapps/ROOT/ui/jsp/resources:" + base_ + "/corvanewebadmin/lib",
            shown[16]);
  EXPECT_EQ("-Dextra=1", shown[23]);
  EXPECT_TRUE(result.out.ends_with(kSetKeys + echo("QvCommandDispatcher", {"qvnode"})));
}

TEST_F(QvShellTest, TheFortyFirstOptionEndsTheRun) {
  // qvnode has 25 options of its own; fifteen more fill the list.
  std::string fifteen;
  // Each option brings a leading blank, so the string starts with one, and a further option can be
  // appended in the same way.
  for (int i = 0; i < 15; ++i) fifteen += " -Dn" + std::to_string(i) + "=1";
  ProgramRun run = command("qvnode");
  run.env["QV_JVM_OPTS"] = fifteen;
  ProgramResult result = runProgram(run);
  // 25 + 15 = 40 options still run: the limit itself is allowed.
  EXPECT_EQ(0, result.status) << result.err;

  run.env["QV_JVM_OPTS"] = fifteen + " -Dn15=1";
  result = runProgram(run);
  EXPECT_EQ(1, result.status);
  // This message is the whole output, so the run ended before any Java class could print. The text
  // is compared as it stands, class name included.
  EXPECT_EQ("QvWarden::addJVMOption: Insufficient space for option", result.out);
  EXPECT_EQ("QvWarden::addJVMOption: Insufficient space for option\n", result.err);
}

TEST_F(QvShellTest, PropertiesReachJava) {
  ProgramRun run = command("qvversion");
  run.env["STANDIN_PROPS"] = "QV_BASE_DIR,qv.display,qv.browser,java.library.path,qv.codeBase";
  run.env["DISPLAY"] = ":7";
  // With std::nullopt the variable is missing from the run's environment, so qv.browser prints as
  // unset whatever the host has in BROWSER.
  run.env["BROWSER"] = std::nullopt;
  ProgramResult result = runProgram(run);
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ(echo("QvVersion", {}) + "property QV_BASE_DIR=" + base_ + "\nproperty qv.display=:7\n" +
                "property qv.browser=<unset>\nproperty java.library.path=" + base_ + "/lib/:" + base_ +
                "/j2re/lib/:" + base_ + "/corvanewebadmin/lib\nproperty qv.codeBase=" + base_ + "/lib/*\n",
            result.out);
}

// qvnode calls restrictFileMask before its Java class runs, so a file that class creates gets the
// narrowed mask. The mask must not take away the owner's own right to write.
TEST_F(QvShellTest, FilesJavaCreatesAfterTheMaskStayWritable) {
  ProgramRun run = command("qvnode");
  run.env["STANDIN_CREATE_FILE"] = install_.file("made-by-java");
  ProgramResult result = runProgram(run);
  EXPECT_EQ(0, result.status) << result.err;
  struct stat info {};
  // Fails the test here if Java created no file, as the mode below would then be the zero of the
  // initialiser.
  ASSERT_EQ(0, stat(install_.file("made-by-java").c_str(), &info));
  EXPECT_NE(0u, info.st_mode & S_IWUSR);
}

TEST_F(QvShellTest, InstalledCommandNamesAreLinksToTheLauncher) {
  const std::string prefix = install_.file("prefix");
  ASSERT_TRUE(testsupport::installProduct(prefix));
  std::vector<std::string> names = commandNames();
  // Sorted because commandNames gives table order, while the links are compared as a sorted list.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, testsupport::linksTo(prefix + "/bin", "qvshell"));

  ProgramRun run = command("qvnode", {"x"});
  run.executable = prefix + "/bin/qvnode";
  // argv[0] is now a full path, as when a shell finds the command on its search path; the expected
  // echo shows that only "qvnode" goes on to Java.
  run.argv[0] = run.executable;
  ProgramResult result = runProgram(run);
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ(kSetKeys + echo("QvCommandDispatcher", {"qvnode", "x"}), result.out);
}

// The trace goes to the host's fixed trace directory, named by command and process id.
class QvShellTraceTest : public QvShellTest {
 protected:
  // The directory is the host's and not the test installation's, so it may be beyond this user's
  // rights. The error code keeps a failed creation from throwing, and the access check then skips
  // the test instead of failing it.
  void SetUp() override {
    QvShellTest::SetUp();
    std::error_code error;
    std::filesystem::create_directories(kTraceDir, error);
    if (access(kTraceDir.c_str(), W_OK) != 0) GTEST_SKIP() << kTraceDir << " is not writable; scripts/bootstrap makes it";
  }
  // Runs after a failed assertion too, so trace files do not pile up in the shared directory.
  // Removing a path that was never created is not an error.
  void TearDown() override {
    for (const auto& path : written_) std::filesystem::remove(path);
  }
  // Runs qvversion with QV_DTRACE set to levels; returns the run and the trace file's text.
  std::pair<ProgramResult, std::optional<std::string>> traced(std::optional<std::string> levels) {
    ProgramRun run = command("qvversion");
    run.env["QV_DTRACE"] = levels;
    run.env["STANDIN_PROPS"] = "PROCESSID";
    ProgramResult result = runProgram(run);
    std::smatch pid;
    std::regex_search(result.out, pid, std::regex("PROCESSID=([0-9]+)"));
    const std::string path = kTraceDir + "qvversion.dbg." + pid[1].str();
    // Recorded before the file is read and whether or not it exists, so that TearDown covers every
    // case.
    written_.push_back(path);
    return {result, testsupport::readFile(path)};
  }
  // Trace files for TearDown to remove; a test that finds its file without traced() must add the
  // path itself.
  std::vector<std::string> written_;
};

// Splits text at its newlines and drops them. A final newline adds no empty line, but an empty
// line in the middle is kept: "a\n\nb\n" gives three lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Level 31 traces entries and exits without messages. After the time stamp and an empty line,
// every remaining line must be one or the other, and together they must nest like real calls.
TEST_F(QvShellTraceTest, CallTreeOnlyWithThirtyOne) {
  auto [result, trace] = traced("31");
  EXPECT_EQ(0, result.status);
  ASSERT_TRUE(trace.has_value());
  const std::vector<std::string> lines = linesOf(*trace);
  ASSERT_GT(lines.size(), 4u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}")))
      << lines[0];
  EXPECT_EQ("", lines[1]);
  EXPECT_EQ("launcher/qvcmd_config.cpp:Entering QvCMD::startJVM()", lines[2]);
  EXPECT_EQ("launcher/qvcmd_config.cpp:  Entering QvCMD::genOptionString(string,string)()", lines[3]);
  // Every entry is closed at its own indentation, in call order.
  std::vector<std::pair<std::string, std::string>> open;
  // The groups are the file name, the indentation, the direction, the function and, for an exit,
  // its line number. "Leaving " carries a blank of its own so that function names line up below
  // "Entering"; short file names are padded before the colon.
  const std::regex call("(\\S+) *:( *)(Entering|Leaving ) (.*)\\(\\)( at \\d+)?");
  for (size_t i = 2; i < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, call)) << lines[i];
    if (m[3] == "Entering") {
      // Two blanks for each call still open, counted before this one is added: the first entry has
      // none, a call made inside it has two.
      EXPECT_EQ(2 * open.size(), m[2].length()) << lines[i];
      open.emplace_back(m[4], m[2]);
    } else {
      // An exit without an entry has nothing to be compared with, and back() on an empty vector is
      // undefined.
      ASSERT_FALSE(open.empty()) << lines[i];
      EXPECT_EQ(open.back().first, m[4].str());
      EXPECT_EQ(open.back().second, m[2].str());
      open.pop_back();
    }
  }
  // Nothing may remain open: even the outermost call has to be traced on its way out.
  EXPECT_TRUE(open.empty());
  EXPECT_NE(std::string::npos, trace->find("Entering \"insertInstallDir\"()"));
  EXPECT_NE(std::string::npos, trace->find(":Entering QvCMD::endJVM()\n"));
}

// Level 0 is the reverse of 31: messages appear and no line speaks of entering a call.
TEST_F(QvShellTraceTest, MessagesOnlyWithZero) {
  auto [result, trace] = traced("0");
  EXPECT_EQ(0, result.status);
  ASSERT_TRUE(trace.has_value());
  const std::vector<std::string> lines = linesOf(*trace);
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ("", lines[1]);
  EXPECT_EQ("launcher/qvdebuginit.cpp:     Debug started: ", lines[2]);
  EXPECT_EQ(std::string::npos, trace->find("Entering"));
  EXPECT_NE(std::string::npos, trace->find("launcher/qvcmd_config.cpp:     Setting heap size according to default values\n"
                                           "launcher/qvcmd_config.cpp:     minHeapSize='16m'\n"));
  EXPECT_NE(std::string::npos, trace->find("launcher/qvcmd_bridge.cpp:     getClassToLoad().c_str()="
                                           "'com/corvane/qv/utilities/version/QvVersion'\n"));
  EXPECT_NE(std::string::npos, trace->find("launcher/qvcmd.cpp  :     option.c_str()='-ea'\n"));
  // qvversion was started without arguments and QvToolCommand::localInit takes the command name
  // off the count, 1 - 1 = 0.
  EXPECT_NE(std::string::npos, trace->find("launcher/qvcmd_bridge.cpp:     argc=0\n"));
}

// The empty item between the commas is passed over, and both levels around it take effect. An
// unknown level is reported on standard error but does not stop the command.
TEST_F(QvShellTraceTest, BothLevelsAndBadLevels) {
  auto [both, bothTrace] = traced("0,,31");
  ASSERT_TRUE(bothTrace.has_value());
  EXPECT_NE(std::string::npos, bothTrace->find("Debug started: "));
  EXPECT_NE(std::string::npos, bothTrace->find("Entering QvCMD::callMain()"));
  // This message stands seven blanks in, while those checked at level 0 alone stand five: with the
  // call tree on, messages are indented as well.
  EXPECT_NE(std::string::npos, bothTrace->find("launcher/qvcmd_bridge.cpp:       Calling main() now.\n"));

  auto [bad, badTrace] = traced("32");
  EXPECT_EQ(0, bad.status);
  EXPECT_EQ("DBG: Bad debug level number - 32\n", bad.err);
  ASSERT_TRUE(badTrace.has_value()) << "the file is still created and stamped";
  // Just the time stamp and the empty line after it.
  EXPECT_EQ(2u, linesOf(*badTrace).size());
}

// An unset QV_DTRACE and an empty one both mean no trace, unlike QV_SHOW_JVM_OPTS, where an empty
// value counts as set.
TEST_F(QvShellTraceTest, NoFileWithoutLevels) {
  for (std::optional<std::string> levels : {std::optional<std::string>(), std::optional<std::string>("")}) {
    auto [result, trace] = traced(levels);
    EXPECT_EQ(0, result.status);
    EXPECT_FALSE(trace.has_value());
  }
}

TEST_F(QvShellTraceTest, ErrorExitIsTraced) {
  ProgramRun run = command("vantorix");
  run.env["QV_DTRACE"] = "0,31";
  run.env["QV_JVM_OPTS"] = "-DPROCESSID=0";  // the process id is read from the trace name instead
  // Taken before the run: the trace file is found afterwards as the vantorix name that is not in
  // this list.
  const auto before = testsupport::listNames(kTraceDir);
  ProgramResult result = runProgram(run);
  EXPECT_EQ(1, result.status);
  std::string path;
  for (const auto& name : testsupport::listNames(kTraceDir)) {
    if (name.rfind("vantorix.dbg.", 0) == 0 && std::find(before.begin(), before.end(), name) == before.end()) {
      path = kTraceDir + name;
    }
  }
  ASSERT_FALSE(path.empty());
  written_.push_back(path);
  const std::string trace = testsupport::readFile(path).value_or("");
  // The entry, the message and the exit must be consecutive lines. The expected text stops after "
  // at ", which leaves the source line number open.
  EXPECT_NE(std::string::npos,
            trace.find("Entering QvCMD::errorExit()\nlauncher/qvcmd.cpp  :       logMsg='ERROR:   vantorix received an "
                       "exception from Java Virtual Machine.'\nlauncher/qvcmd.cpp  :  Leaving  QvCMD::errorExit() at "))
      << trace;
}

// The Java class must find an immediate end of input, not an error; main reopens closed standard
// descriptors before anything else for this reason.
TEST_F(QvShellTest, AClosedStandardInputReadsAsAnEmptyOne) {
  ProgramRun run = command("qvnode", {"x"});
  run.env["STANDIN_READ_STDIN"] = "1";
  run.stdinClosed = true;
  ProgramResult result = runProgram(run);
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ(kSetKeys + echo("QvCommandDispatcher", {"qvnode", "x"}) + "stdin: ''\n", result.out);
}

TEST_F(QvShellTraceTest, WithTheConsoleClosedTheTraceFileHoldsTheTraceAlone) {
  // As from `qvnode >&- 2>&-`: the trace file must not take standard output's number, or
  // the option echo and Java's output would be traced.
  ProgramRun run = command("qvnode", {"x"});
  run.env["QV_DTRACE"] = "31";
  run.env["QV_SHOW_JVM_OPTS"] = "";
  run.env["STANDIN_STDERR"] = "1";
  // With both output streams closed, this file is the only sign the test has that the Java class
  // ran.
  run.env["STANDIN_CREATE_FILE"] = install_.file("java-ran");
  run.stdoutClosed = run.stderrClosed = true;
  const std::vector<std::string> before = testsupport::listNames(kTraceDir);
  ProgramResult result = runProgram(run);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("made by Java\n", testsupport::readFile(install_.file("java-ran"))) << "Java ran to its end";
  std::string path;
  for (const std::string& name : testsupport::listNames(kTraceDir)) {
    if (name.rfind("qvnode.dbg.", 0) == 0 && std::find(before.begin(), before.end(), name) == before.end()) {
      path = kTraceDir + name;
    }
  }
  ASSERT_FALSE(path.empty());
  written_.push_back(path);
  const std::string trace = testsupport::readFile(path).value_or("");
  const std::vector<std::string> lines = linesOf(trace);
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ("", lines[1]);
  // Starts after the time stamp and the empty line. Anything that is not an entry or an exit, such
  // as an echoed "addJVMOption(): -client", does not match and fails the test.
  for (size_t i = 2; i < lines.size(); ++i) {
    EXPECT_TRUE(std::regex_match(lines[i], std::regex("\\S+ *: *(Entering|Leaving ) .*\\(\\)( at \\d+)?"))) << lines[i];
  }
  EXPECT_NE(std::string::npos, trace.find(":Entering QvCMD::endJVM()\n")) << "traced to the end";
}

}  // namespace
