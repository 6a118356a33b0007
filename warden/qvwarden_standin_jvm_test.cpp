// qvwarden on Windows, up to its Java virtual machine. There is no Java runtime for Windows
// here: the program runs against the stand-in jvm.dll beside it (launcher/standin_jvm.cpp),
// whose machine is never created. So these check what a daemon does before the machine
// exists (the -env arguments, the run mode, the output file, the heap settings) and where
// the message of the failed creation goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "testsupport/files.h"
#include "testsupport/launcher_installation.h"
#include "testsupport/program_runner.h"

namespace {

using testsupport::ProgramResult;
using testsupport::ProgramRun;
using Options = std::vector<std::string>;

// A fixed directory outside the installation, where trace files of other runs may already lie.
const std::string kTraceDir = "C:\\var\\opt\\qv\\logs\\";

// As no machine is ever created, localProcessing is not reached and no pid file exists. The tests
// therefore identify the output file by its being the only one in logs, and read the process
// identifier from names or from the option listing.
class QvWardenStandinJvmTest : public ::testing::Test {
 protected:
  ProgramRun daemon(const std::string& name, std::vector<std::string> args = {}) {
    return install_.run("qvwarden", name, args);
  }
  std::vector<std::string> logs() const { return testsupport::listNames(install_.base() + "\\logs"); }
  // The text of the one output file in logs, or nothing when there is not exactly one.
  std::optional<std::string> outputFile(const std::string& name) const {
    const std::vector<std::string> files = logs();
    // The number must be a plain process identifier without leading zeros, as in qvrune.4711.out.
    if (files.size() != 1 || !std::regex_match(files[0], std::regex(name + "\\.[1-9][0-9]*\\.out"))) return std::nullopt;
    return testsupport::readTextFile(base_ + "\\logs\\" + files[0]);
  }

  testsupport::LauncherInstallation install_;
  // Bound to install_, which has to be declared first.
  const std::string& base_ = install_.base();
};

bool contains(const Options& options, const std::string& option) {
  return std::find(options.begin(), options.end(), option) != options.end();
}

TEST_F(QvWardenStandinJvmTest, InTheBackgroundEverythingGoesIntoAReadOnlyOutputFile) {
  ProgramRun run = daemon("qvrune", {"a"});
  run.env["QV_SHOW_JVM_OPTS"] = "1";
  ProgramResult result = runProgram(run);
  // The failed creation of the machine ends the launcher with 1, so even a run that behaves
  // correctly has this status here.
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("", result.out + result.err) << "the console gets nothing";

  const std::vector<std::string> files = logs();
  ASSERT_EQ(1u, files.size());
  const std::string output = testsupport::readTextFile(base_ + "\\logs\\" + files[0]).value_or("");
  const Options shown = testsupport::shownJvmOptions(output);
  // Guards the six entries compared next; in the background -Xrs is one of them.
  ASSERT_GE(shown.size(), 6u) << output;
  EXPECT_EQ((Options{"-server", "-Djava.awt.headless=true", "-Xrs", "-Xms16m", "-Xmx98m", "-Xmn4m"}),
            Options(shown.begin(), shown.begin() + 6));
  std::smatch processId;
  // The identifier comes from the option listing because there is no pid file to ask. It has to
  // equal the number in the output file's name.
  ASSERT_TRUE(std::regex_search(output, processId, std::regex("-DPROCESSID=([1-9][0-9]*)\n")));
  EXPECT_EQ("qvrune." + processId[1].str() + ".out", files[0]);
  // Both streams end in this file, so the message appears once from standard error, with a line
  // end, and once from standard output, without one.
  EXPECT_TRUE(output.ends_with("\n" + testsupport::cannotCreateJvmMessage("qvrune") + "\n" + testsupport::cannotCreateJvmMessage("qvrune"))) << output;
  // The file mask of the launcher made it so.
  const auto permissions = std::filesystem::status(base_ + "\\logs\\" + files[0]).permissions();
  EXPECT_EQ(std::filesystem::perms::none, permissions & std::filesystem::perms::owner_write);
  EXPECT_FALSE(testsupport::fileExists(base_ + "\\qvrunepid")) << "the pid file waits for a running machine";
}

TEST_F(QvWardenStandinJvmTest, EnvArgumentsSetTheForegroundAndKeepTheConsole) {
  // The pairs stand on both sides of x. The first selects the foreground and the second turns on
  // the option listing, so the output itself shows that both were applied.
  ProgramRun run = daemon("qvinventoryDMI", {"-env", "FOREGROUND=1", "x", "-env", "QV_SHOW_JVM_OPTS=1"});
  ProgramResult result = runConsoleProgram(run);
  EXPECT_EQ(1, result.status);
  // In the foreground the two copies of the message stay apart: standard error gets the one with
  // the line end, standard output the one without.
  EXPECT_EQ(testsupport::cannotCreateJvmMessage("qvinventoryDMI") + "\n", result.err);
  EXPECT_TRUE(result.out.ends_with("\n" + testsupport::cannotCreateJvmMessage("qvinventoryDMI"))) << result.out;
  const Options shown = testsupport::shownJvmOptions(result.out);
  ASSERT_GE(shown.size(), 5u) << result.out;
  EXPECT_EQ((Options{"-server", "-Djava.awt.headless=true", "-Xms16m", "-Xmx98m", "-Xmn4m"}),
            Options(shown.begin(), shown.begin() + 5));
  EXPECT_FALSE(contains(shown, "-Xrs"));
  EXPECT_TRUE(contains(shown, "-DFOREGROUND=true"));
  EXPECT_EQ(std::vector<std::string>{}, logs()) << "no output file";

  // Fewer than three arguments are not looked at: -env stays an argument and sets nothing.
  run = daemon("qvinventoryDMI", {"-env"});
  // The foreground is chosen through the inherited environment here, since the lone "-env" cannot
  // set it.
  run.env["FOREGROUND"] = "";
  result = runConsoleProgram(run);
  // Standard output holds the message and nothing before it, so no option listing was switched on.
  EXPECT_EQ(testsupport::cannotCreateJvmMessage("qvinventoryDMI"), result.out);
}

TEST_F(QvWardenStandinJvmTest, ApplicationServerOutputStartsWithItsClassPath) {
  ProgramResult result = runProgram(daemon("qvdomainmgr", {"-c", "default"}));
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("", result.out + result.err);
  // The class path is written before the machine is created, so it precedes the failure message
  // even though Java never starts. Its entries are separated by a semicolon on Windows.
  EXPECT_EQ("*** classPath=" + base_ + "\\j2re\\lib\\tools.jar;" + base_ + "\\jboss\\bin\\run.jar\n" +
                testsupport::cannotCreateJvmMessage("qvdomainmgr") + "\n" + testsupport::cannotCreateJvmMessage("qvdomainmgr"),
            outputFile("qvdomainmgr").value_or("<not one output file>"));
}

TEST_F(QvWardenStandinJvmTest, HeapSizesOfEachDaemonAndFromWindowsSettingsFiles) {
  struct Case {
    std::string name;
    std::optional<std::string> settings;  // config\globalsettings.props, with Windows line ends
    Options heap;
  } cases[] = {
      {"qvinventory", {}, {"-Xms16m", "-Xmx98m", "-Xmn4m"}},
      {"qvagent", {}, {"-Xms16m", "-Xmx128m", "-Xmn8m"}},
      {"qvdomainmgr", {}, {"-Xms64m", "-Xmx750m", "-Xmn40m"}},
      {"qvdomainmgr", "JVMMAXHEAP=1024\r\nJVMMINHEAP=256\r\n", {"-Xms256m", "-Xmx1024m", "-Xmn40m"}},
      {"qvdomainmgr", "#JVMMAXHEAP=512\r\nJVMNEWSPACE=30\r\n", {"-Xms64m", "-Xmx512m", "-Xmn30m"}},
      {"qvdomainmgr", "JVMMINHEAP JVMMAXHEAP=300\r\n", {"-Xms300m", "-Xmx300m", "-Xmn40m"}},
      {"qvdomainmgr", "JVMMAXHEAP=0\r\n", {"-Xms16m", "-Xmx128m", "-Xmn8m"}},
  };
  for (const Case& c : cases) {
    // A settings file left by the case before would change the sizes of a case without one.
    std::filesystem::remove_all(base_ + "\\config");
    if (c.settings) testsupport::writeFile(base_ + "\\config\\globalsettings.props", *c.settings);
    ProgramRun run = daemon(c.name);
    // The foreground keeps the option listing on the console, so no output file has to be searched
    // for.
    run.env["FOREGROUND"] = "1";
    run.env["QV_SHOW_JVM_OPTS"] = "1";
    const Options shown = testsupport::shownJvmOptions(runConsoleProgram(run).out);
    ASSERT_GE(shown.size(), 5u) << c.name;
    // Skips -server and the headless option. There is no -Xrs in the foreground, so the three heap
    // sizes are entries 2 to 4.
    EXPECT_EQ(c.heap, Options(shown.begin() + 2, shown.begin() + 5)) << c.name << " " << c.settings.value_or("");
  }
}

TEST_F(QvWardenStandinJvmTest, UnknownNamesEndWithOneAndWriteNothing) {
  for (const std::string& name : {std::string("QVRUNE"), std::string("qvnode"), std::string("qvwarden")}) {
    ProgramResult result = runProgram(daemon(name, {"-env", "FOREGROUND=1"}));
    // An unknown name and a failed machine both end with 1; the empty streams are what tells them
    // apart, as a failed machine would leave its message in the foreground.
    EXPECT_EQ(1, result.status) << name;
    EXPECT_EQ("", result.out + result.err) << name;
  }
  // Only the installation's own directories are there, so neither a pid file nor anything else was
  // added.
  EXPECT_EQ((std::vector<std::string>{"j2re", "lib", "logs"}), testsupport::listNames(base_));
  EXPECT_EQ(std::vector<std::string>{}, logs());
}

TEST_F(QvWardenStandinJvmTest, WithoutAnOutputFileTheDaemonRunsOnAndTheTraceTells) {
  testsupport::makeDirectories(kTraceDir);
  std::filesystem::remove_all(base_ + "\\logs");
  // The process identifier is not known in advance, so the names present before the run are noted
  // and the new trace file is found by comparison.
  const std::vector<std::string> before = testsupport::listNames(kTraceDir);
  ProgramRun run = daemon("qvrune", {"a"});
  run.env["QV_DTRACE"] = "0,31";
  ProgramResult result = runProgram(run);
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("", result.out + result.err);
  std::string tracePath;
  for (const auto& name : testsupport::listNames(kTraceDir)) {
    // rfind with position 0 tests whether the name starts with the prefix.
    if (name.rfind("qvrune.dbg.", 0) == 0 && std::find(before.begin(), before.end(), name) == before.end()) {
      tracePath = kTraceDir + name;
    }
  }
  // Without a trace file there is no identifier to build the expected path from, so the test ends
  // here.
  ASSERT_FALSE(tracePath.empty());
  const std::string trace = testsupport::readTextFile(tracePath).value_or("");
  std::filesystem::remove(tracePath);
  // The text after the last dot is the process identifier: qvrune.dbg.4711 gives 4711, which the
  // output file's name would have carried too.
  const std::string pid = tracePath.substr(tracePath.rfind('.') + 1);
  const std::string outputPath = base_ + "\\logs\\qvrune." + pid + ".out";
  // The host's text for the failure follows; under Wine it is Wine's wording.
  EXPECT_TRUE(std::regex_search(trace, std::regex("warden/qvwarden.cpp :       message.c_str\\(\\)='Open of output file "
                                                  "failed: " + std::regex_replace(outputPath, std::regex("[\\\\.]"), "\\$&") +
                                                  "'\nwarden/qvwarden.cpp :       message.c_str\\(\\)='[^'\n]+'\n")))
      << trace;
  EXPECT_NE(std::string::npos, trace.find("warden/qvwarden.cpp :Entering QvWarden::localInit()\n"));
  // The message of the failed creation shows that the launcher went on to the machine after the
  // output file could not be opened.
  EXPECT_NE(std::string::npos, trace.find("launcher/qvcmd.cpp  :       logMsg='" + testsupport::cannotCreateJvmMessage("qvrune") + "'\n"));
}

}  // namespace
