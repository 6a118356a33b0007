// qvwarden as the service manager meets it: started under a daemon name, in the background
// or the foreground, with a real Java virtual machine running the stand-in daemon classes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "testsupport/files.h"
#include "testsupport/launcher_installation.h"
#include "testsupport/program_runner.h"
#include "warden/daemon_table.h"

namespace {

using testsupport::ProgramResult;
using testsupport::ProgramRun;
using Options = std::vector<std::string>;

// Trace files go to this fixed directory outside the test's installation, so the tests that switch
// tracing on remove their own file.
const std::string kTraceDir = "/var/opt/qv/logs/";

// Gives each test an installation of its own. A test takes a run from daemon(), adjusts its
// environment or streams, starts it with runProgram, and then finds the results through the pid
// file, whose number is also part of the output file's name.
class QvWardenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::makeDirectories(base_ + "/logs");
    // The application server's class path names jboss/bin/run.jar.
    testsupport::makeDirectories(base_ + "/jboss/bin");
    testsupport::makeSymlink(install_.standinJar("standins.jar"), base_ + "/jboss/bin/run.jar");
  }

  // Returns the run without starting it, so that a test can still change its environment, input or
  // executable.
  ProgramRun daemon(const std::string& name, std::vector<std::string> args = {}) {
    return install_.run("qvwarden", name, args);
  }
  std::string pidFile(const std::string& name) { return base_ + "/" + name + "pid"; }
  // The output file of the run whose process identifier the pid file holds.
  std::optional<std::string> outputFile(const std::string& name) {
    // The pid file holds the bare number without a line end, so it fits straight into the file
    // name: 4711 gives qvrune.4711.out. Without a pid file the run never got as far as
    // localProcessing, and there is no name to look for.
    const std::optional<std::string> pid = testsupport::readFile(pidFile(name));
    if (!pid) return std::nullopt;
    return testsupport::readFile(base_ + "/logs/" + name + "." + *pid + ".out");
  }

  testsupport::LauncherInstallation install_;
  // A reference into install_, which must stay declared before it because members are initialized
  // in declaration order.
  const std::string& base_ = install_.base();
};

// Returns the permission bits alone, as the mask drops the file type. When stat fails, the
// expectation reports it and the zeroed structure gives 0.
mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(0, stat(path.c_str(), &info)) << path;
  return info.st_mode & 0777;
}

bool contains(const Options& options, const std::string& option) {
  return std::find(options.begin(), options.end(), option) != options.end();
}

TEST_F(QvWardenTest, ForegroundKeepsTheConsoleAndDropsTheCommandName) {
  // Both pairs are taken out before the daemon runs, which leaves a and b for Java. FOREGROUND has
  // to be in the environment by then, because run reads it to choose the mode and localVMargs
  // reads it again for -Xrs.
  ProgramRun run = daemon("qvrune", {"-env", "FOREGROUND=1", "a", "-env", "STANDIN_READ_STDIN=1", "b"});
  run.env["QV_SHOW_JVM_OPTS"] = "";
  run.env["STANDIN_PROPS"] = "FOREGROUND,java.awt.headless,PROCESSID";
  run.stdinData = "typed";
  ProgramResult result = runProgram(run);
  ASSERT_EQ(0, result.status) << result.err;
  EXPECT_EQ("", result.err);
  const Options shown = testsupport::shownJvmOptions(result.out);
  ASSERT_GE(shown.size(), 5u);
  // localVMargs adds its options ahead of the heap sizes. In the foreground -Xrs is left out, so
  // the heap sizes start at the third place.
  EXPECT_EQ((Options{"-server", "-Djava.awt.headless=true", "-Xms16m", "-Xmx98m", "-Xmn4m"}),
            Options(shown.begin(), shown.begin() + 5));
  EXPECT_FALSE(contains(shown, "-Xrs"));
  EXPECT_TRUE(contains(shown, "-DFOREGROUND=true"));

  const std::string pid = testsupport::readFile(pidFile("qvrune")).value_or("<no pid file>");
  // The option listing comes first on standard output, so Java's own part is cut out from the
  // class name onwards and can then be compared exactly.
  const std::string java = result.out.substr(result.out.find("QvRUNEImpl"));
  EXPECT_EQ("QvRUNEImpl received 2 argument(s)\narg[0]=a\narg[1]=b\nproperty FOREGROUND=true\n"
            "property java.awt.headless=true\nproperty PROCESSID=" + pid + "\nstdin: 'typed'\n",
            java);
  // redirectOutput returns at once in the foreground, before it builds a file name.
  EXPECT_EQ(std::vector<std::string>{}, testsupport::listNames(base_ + "/logs")) << "no output file";
}

TEST_F(QvWardenTest, BackgroundSendsEverythingIntoTheOutputFile) {
  ProgramRun run = daemon("qvrune", {"a", "b"});
  for (const char* knob : {"STANDIN_READ_STDIN", "STANDIN_STDERR", "STANDIN_THROW"}) run.env[knob] = "1";
  run.stdinData = "meant for a console";
  ProgramResult result = runProgram(run);
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("", result.out);
  EXPECT_EQ("", result.err);

  const std::string pid = testsupport::readFile(pidFile("qvrune")).value_or("<no pid file>");
  // The placeholder text for a missing pid file is not made of digits, so that case fails here
  // too.
  EXPECT_TRUE(std::all_of(pid.begin(), pid.end(), ::isdigit)) << "the identifier alone, no line end: " << pid;
  EXPECT_EQ(0444u, modeOf(pidFile("qvrune")));
  const std::string outputPath = base_ + "/logs/qvrune." + pid + ".out";
  EXPECT_EQ(std::vector<std::string>{"qvrune." + pid + ".out"}, testsupport::listNames(base_ + "/logs"));
  EXPECT_EQ(0444u, modeOf(outputPath));

  const std::string output = testsupport::readFile(outputPath).value_or("");
  const std::string message = "ERROR:   qvrune received an exception from Java Virtual Machine.";
  // Position 0 means that nothing precedes Java's output. The input is empty although the run was
  // given some, because standard input is detached before the virtual machine starts.
  EXPECT_EQ(0u, output.find("QvRUNEImpl received 2 argument(s)\narg[0]=a\narg[1]=b\nstdin: ''\n")) << output;
  EXPECT_NE(std::string::npos, output.find("QvRUNEImpl writes to standard error\n"));
  EXPECT_NE(std::string::npos, output.find("Exception in thread \"main\" java.lang.IllegalStateException: "
                                           "QvRUNEImpl failed\n\tat com.corvane.qv.testing.Echo.report("));
  // The message stands twice because it goes to both standard error and standard output, and both
  // now lead into the same file. Only the first copy has a line end, so the text must end right
  // after the second.
  EXPECT_TRUE(output.ends_with(")\n" + message + "\n" + message)) << output;
}

// The first options of each daemon in the background, where -Xrs pushes the heap sizes to places
// four to six. One line with two keys sets both: "JVMMINHEAP JVMMAXHEAP=300" gives -Xms300m and
// -Xmx300m, while -Xmn keeps its default of 40. A maximum of 0 replaces all three sizes with 16,
// 128 and 8, not with the application server's defaults.
TEST_F(QvWardenTest, OptionHeadsAndHeapSizesOfEachDaemon) {
  struct Case {
    std::string name;
    std::optional<std::string> settings;  // config/globalsettings.props
    Options head;
  } cases[] = {
      {"qvrune", {}, {"-server", "-Djava.awt.headless=true", "-Xrs", "-Xms16m", "-Xmx98m", "-Xmn4m"}},
      {"qvinventoryDMI", {}, {"-server", "-Djava.awt.headless=true", "-Xrs", "-Xms16m", "-Xmx98m", "-Xmn4m"}},
      {"qvagent", {}, {"-server", "-Djava.awt.headless=true", "-Xrs", "-Xms16m", "-Xmx128m", "-Xmn8m"}},
      {"qvdomainmgr", {}, {"-server", "-Djava.awt.headless=true", "-Xrs", "-Xms64m", "-Xmx750m", "-Xmn40m"}},
      {"qvdomainmgr", "JVMMAXHEAP=1024\nJVMMINHEAP=256\n",
       {"-server", "-Djava.awt.headless=true", "-Xrs", "-Xms256m", "-Xmx1024m", "-Xmn40m"}},
      {"qvdomainmgr", "#JVMMAXHEAP=512\nJVMNEWSPACE=30\n",
       {"-server", "-Djava.awt.headless=true", "-Xrs", "-Xms64m", "-Xmx512m", "-Xmn30m"}},
      {"qvdomainmgr", "JVMMINHEAP JVMMAXHEAP=300\n",
       {"-server", "-Djava.awt.headless=true", "-Xrs", "-Xms300m", "-Xmx300m", "-Xmn40m"}},
      {"qvdomainmgr", "JVMMAXHEAP=0\n",
       {"-server", "-Djava.awt.headless=true", "-Xrs", "-Xms16m", "-Xmx128m", "-Xmn8m"}},
  };
  for (const Case& c : cases) {
    // Removes the settings of the case before, which would otherwise still apply to a case that
    // has none.
    std::filesystem::remove_all(base_ + "/config");
    if (c.settings) testsupport::writeFile(base_ + "/config/globalsettings.props", *c.settings);
    ProgramRun run = daemon(c.name);
    run.env["QV_SHOW_JVM_OPTS"] = "1";
    ProgramResult result = runProgram(run);
    EXPECT_EQ(0, result.status) << c.name;
    // Each run replaces the pid file, so this finds the output of the run just made and not that
    // of an earlier case.
    const Options shown = testsupport::shownJvmOptions(outputFile(c.name).value_or(""));
    // Guards the range below, which would run past the end of a shorter list.
    ASSERT_GE(shown.size(), c.head.size()) << c.name;
    EXPECT_EQ(c.head, Options(shown.begin(), shown.begin() + c.head.size())) << c.name << " " << c.settings.value_or("");
  }
}

TEST_F(QvWardenTest, ApplicationServerOutputStartsWithItsClassPath) {
  ProgramResult result = runProgram(daemon("qvdomainmgr", {"-c", "default"}));
  EXPECT_EQ(0, result.status);
  // An exact comparison: the class path line comes first, and without QV_SHOW_JVM_OPTS no option
  // listing stands between it and Java's output.
  EXPECT_EQ("*** classPath=" + base_ + "/j2re/lib/tools.jar:" + base_ + "/jboss/bin/run.jar\n" +
                "Main received 2 argument(s)\narg[0]=-c\narg[1]=default\n",
            outputFile("qvdomainmgr").value_or("<none>"));
}

TEST_F(QvWardenTest, ADaemonLivesWhileItsNonDaemonThreadsRun) {
  ProgramRun run = daemon("qvagent", {"-env", "FOREGROUND=yes"});
  ProgramResult result = runProgram(run);
  EXPECT_EQ(0, result.status);
  // The second line comes from a worker thread, so the launcher has to wait for such threads after
  // the main method returns instead of ending the process.
  EXPECT_EQ("QvAgentDaemon received 0 argument(s)\nQvAgentDaemon worker finished\n", result.out);
}

TEST_F(QvWardenTest, EnvArgumentsNeedThreeArgumentsAndATrailingEnvStays) {
  // The daemon name counts as an argument too: with "-env" there are two, below the minimum of
  // three, so the list is passed on as it is.
  ProgramRun run = daemon("qvinventory", {"-env"});
  // Defined but empty is enough for the foreground, since run only asks whether the variable
  // exists.
  run.env["FOREGROUND"] = "";
  ProgramResult result = runProgram(run);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("DetachedCollectorService received 1 argument(s)\narg[0]=-env\n", result.out);

  // Five arguments now: the pair in front is applied and dropped, while the last "-env" has
  // nothing after it and reaches Java behind x.
  run = daemon("qvinventory", {"-env", "STANDIN_PROPS=qv.display", "x", "-env"});
  run.env["FOREGROUND"] = "";
  // The display is expected to turn up in Java as the property qv.display.
  run.env["DISPLAY"] = ":3";
  result = runProgram(run);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("DetachedCollectorService received 2 argument(s)\narg[0]=x\narg[1]=-env\nproperty qv.display=:3\n",
            result.out);
}

TEST_F(QvWardenTest, UnknownNamesEndWithOneAndWriteNothing) {
  for (const std::string& name : {std::string("QVRUNE"), std::string("qvnode"), std::string("qvwarden")}) {
    // FOREGROUND would keep any message on the captured streams, but main returns before run is
    // called.
    ProgramResult result = runProgram(daemon(name, {"-env", "FOREGROUND=1"}));
    EXPECT_EQ(1, result.status) << name;
    EXPECT_EQ("", result.out + result.err);
  }
  // The complete listing of the base directory shows that no pid file was written either.
  EXPECT_EQ((std::vector<std::string>{"j2re", "jboss", "lib", "logs"}), testsupport::listNames(base_));
  EXPECT_EQ(std::vector<std::string>{}, testsupport::listNames(base_ + "/logs"));
}

TEST_F(QvWardenTest, WithoutAnOutputFileTheDaemonRunsOnAndTheTraceTells) {
  std::error_code error;
  std::filesystem::create_directories(kTraceDir, error);
  if (access(kTraceDir.c_str(), W_OK) != 0) GTEST_SKIP() << kTraceDir << " is not writable; scripts/bootstrap makes it";
  // Without the directory the output file cannot be opened, which is a failure the daemon has to
  // survive.
  std::filesystem::remove_all(base_ + "/logs");
  ProgramRun run = daemon("qvrune", {"a"});
  run.env["QV_DTRACE"] = "0,31";
  // Java's output leads nowhere in this run, so a file that the class creates is the proof that it
  // ran.
  run.env["STANDIN_CREATE_FILE"] = install_.file("java-ran");
  ProgramResult result = runProgram(run);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.out + result.err);
  EXPECT_TRUE(testsupport::fileExists(install_.file("java-ran")));
  const std::string pid = testsupport::readFile(pidFile("qvrune")).value_or("<no pid file>");
  const std::string tracePath = kTraceDir + "qvrune.dbg." + pid;
  const std::string trace = testsupport::readFile(tracePath).value_or("");
  // Removed before the checks on its text, so that a failing check leaves no file behind in the
  // shared directory.
  std::filesystem::remove(tracePath);
  const std::string outputPath = base_ + "/logs/qvrune." + pid + ".out";
  // redirectOutput reports twice, first the path and then the system's reason, and the two trace
  // lines must follow each other directly.
  EXPECT_NE(std::string::npos,
            trace.find("warden/qvwarden.cpp :       message.c_str()='Open of output file failed: " + outputPath + "'\n"
                       "warden/qvwarden.cpp :       message.c_str()='No such file or directory'\n"))
      << trace;
  EXPECT_NE(std::string::npos, trace.find("warden/qvwarden.cpp :Entering QvWarden::localInit()\n"));
  // Leaving localDone shows that the run went through to its regular end despite the failure.
  EXPECT_NE(std::string::npos, trace.find("warden/qvwarden.cpp :Leaving  QvWarden::localDone() at "));
}

TEST_F(QvWardenTest, StartedWithoutAConsoleTheTraceAndTheOutputKeepTheirOwnFiles) {
  std::error_code error;
  std::filesystem::create_directories(kTraceDir, error);
  if (access(kTraceDir.c_str(), W_OK) != 0) GTEST_SKIP() << kTraceDir << " is not writable; scripts/bootstrap makes it";
  // As from `qvrune <&- >&- 2>&- &`: the trace file opens before the console streams are
  // detached, and must not take the number of one of them.
  ProgramRun run = daemon("qvrune", {"a"});
  run.env["QV_DTRACE"] = "0,31";
  run.env["STANDIN_READ_STDIN"] = "1";
  run.env["STANDIN_STDERR"] = "1";
  // A POSIX open returns the lowest free number, so with all three closed the trace file would get
  // 0 if main did not fill the gaps first. Detaching standard input would then hit the trace.
  run.stdinClosed = run.stdoutClosed = run.stderrClosed = true;
  ProgramResult result = runProgram(run);
  EXPECT_EQ(0, result.status);
  const std::string pid = testsupport::readFile(pidFile("qvrune")).value_or("<no pid file>");
  const std::string tracePath = kTraceDir + "qvrune.dbg." + pid;
  const std::string trace = testsupport::readFile(tracePath).value_or("");
  std::filesystem::remove(tracePath);
  // Equality, not a search: trace text that strayed into the output file would fail here.
  EXPECT_EQ("QvRUNEImpl received 1 argument(s)\narg[0]=a\nstdin: ''\nQvRUNEImpl writes to standard error\n",
            outputFile("qvrune").value_or("<no output file>"));
  // The first and last trace lines are both looked for, so the trace must have kept its file
  // across the redirection in localInit.
  EXPECT_NE(std::string::npos, trace.find("launcher/qvdebuginit.cpp:     Debug started: \n")) << trace;
  EXPECT_NE(std::string::npos, trace.find("warden/qvwarden.cpp :Entering QvWarden::localInit()\n"));
  EXPECT_NE(std::string::npos, trace.find("warden/qvwarden.cpp :Leaving  QvWarden::localDone() at "));
}

TEST_F(QvWardenTest, InstalledDaemonNamesAreLinksToTheLauncher) {
  const std::string prefix = install_.file("prefix");
  ASSERT_TRUE(testsupport::installProduct(prefix));
  std::vector<std::string> names = daemonNames();
  // daemonNames gives the table's order, so the names are sorted before they are compared with the
  // links found on disk.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, testsupport::linksTo(prefix + "/sbin", "qvwarden"));

  ProgramRun run = daemon("qvrune", {"x"});
  run.executable = prefix + "/sbin/qvrune";
  // The full path is passed as argv[0], so programNameOf has to reduce it to "qvrune" before the
  // table is asked.
  run.argv[0] = run.executable;
  run.env["FOREGROUND"] = "";
  ProgramResult result = runProgram(run);
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ("QvRUNEImpl received 1 argument(s)\narg[0]=x\n", result.out);
}

// Run as an ordinary user, a pid file left by an earlier run (without write permission, as
// the file mask makes it) is replaced by the new run's.
TEST_F(QvWardenTest, EachRunReplacesThePidFile) {
  // Root may write to a file without write permission, which would hide the problem, so the daemon
  // has to run as another user; only root can switch to one.
  if (getuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root to switch users";
  // The other user must be able to create and replace files in these directories.
  for (const std::string& dir : {install_.file(""), base_, base_ + "/logs"}) chmod(dir.c_str(), 0777);
  // The daemon is started through setpriv, so the link's name is what selects qvrune.
  testsupport::makeSymlink(testsupport::programDirectory() + "/qvwarden", install_.file("qvrune"));
  std::string previous;
  // The first round creates the pid file, the second one meets it without write permission.
  for (int i = 0; i < 2; ++i) {
    ProgramRun run = daemon("qvrune");
    run.executable = "/usr/bin/setpriv";
    run.argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", install_.file("qvrune")};
    run.env["STANDIN_PROPS"] = "PROCESSID";
    ProgramResult result = runProgram(run);
    ASSERT_EQ(0, result.status) << result.err;
    const std::string pid = testsupport::readFile(pidFile("qvrune")).value_or("");
    // In the first round previous is empty, so this also fails when no pid file was written.
    EXPECT_NE(previous, pid);
    EXPECT_NE(std::string::npos, outputFile("qvrune").value_or("").find("property PROCESSID=" + pid + "\n"));
    EXPECT_EQ(0444u, modeOf(pidFile("qvrune")));
    previous = pid;
  }
}

}  // namespace
