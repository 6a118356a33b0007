// qvshell on Windows, up to its Java virtual machine. There is no Java runtime for Windows
// here: the program runs against the stand-in jvm.dll beside it (launcher/standin_jvm.cpp),
// whose machine is never created. So these check, as a console user meets them, what the
// launcher does before the machine exists (the option list in the host's form, the Java
// runtime check, the trace) and how it ends when the creation fails.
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

const std::string kTraceDir = "C:\\var\\opt\\qv\\logs\\";

class QvShellStandinJvmTest : public ::testing::Test {
 protected:
  // qvshell started under name, as a copy or link of that name in a bin directory would be.
  ProgramRun command(const std::string& name, std::vector<std::string> args = {}) {
    return install_.run("qvshell", name, args);
  }

  testsupport::LauncherInstallation install_;
  const std::string& base_ = install_.base();
};

std::string optionWithPrefix(const Options& options, const std::string& prefix) {
  for (const auto& option : options) {
    if (option.rfind(prefix, 0) == 0) return option;
  }
  return "<none>";
}

TEST_F(QvShellStandinJvmTest, AFailedCreationEndsWithOneAndItsMessageOnBothStreams) {
  struct Case {
    std::string typed;
    std::optional<std::string> result;  // what JNI_CreateJavaVM answers; nothing: JNI_ERR
    std::string name;                   // the table's name, which the message carries
  } cases[] = {
      {"qvversion", std::nullopt, "qvversion"},
      {"QVUSER.EXE", "-4", "qvuser"},  // JNI_ENOMEM
      {"qvnode", "-6", "qvnode"},      // JNI_EINVAL
      {"qvInit", "-3", "qvinit"},      // JNI_EVERSION
  };
  for (const Case& c : cases) {
    ProgramRun run = command(c.typed, {"a"});
    run.env["STANDIN_JVM_CREATE_RESULT"] = c.result;
    ProgramResult result = runConsoleProgram(run);
    EXPECT_TRUE(result.exited) << c.typed;
    EXPECT_EQ(1, result.status) << c.typed;
    EXPECT_EQ(testsupport::cannotCreateJvmMessage(c.name), result.out) << c.typed;
    EXPECT_EQ(testsupport::cannotCreateJvmMessage(c.name) + "\n", result.err) << c.typed;
  }
}

// The launcher imports jvm.dll when it is loaded: a copy of the program finds the one beside
// it, and without one it never starts.
TEST_F(QvShellStandinJvmTest, TheLoaderLooksForJvmDllBesideTheProgram) {
  const std::string bin = install_.file("bin");
  testsupport::makeDirectories(bin);
  std::filesystem::copy_file(testsupport::programDirectory() + "/qvshell.exe", bin + "/qvversion.exe");
  ProgramRun run = command("qvversion");
  run.executable = bin + "\\qvversion.exe";
  ProgramResult result = runProgram(run);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(static_cast<int>(0xC0000135), result.status);  // STATUS_DLL_NOT_FOUND
  EXPECT_EQ("", result.out);

  std::filesystem::copy_file(testsupport::programDirectory() + "/jvm.dll", bin + "/jvm.dll");
  result = runConsoleProgram(run);
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(testsupport::cannotCreateJvmMessage("qvversion"), result.out);
}

TEST_F(QvShellStandinJvmTest, NamesOutsideTheTableEndWithOneAndNoOutput) {
  for (const std::string& name : {std::string("qvshell"), std::string("qvshell.exe"), std::string("qvnodes"),
                                  std::string("qvrune"), std::string(300, 'q'),
                                  std::string("qvnode") + std::string(250, 'x')}) {
    ProgramResult result = runProgram(command(name, {"a"}));
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(1, result.status) << name;
    EXPECT_EQ("", result.out + result.err) << name;
  }
}

TEST_F(QvShellStandinJvmTest, TheOptionListTakesTheHostsSeparatorsAndReachesTheMachine) {
  testsupport::writeFile(base_ + "/patch/a.jar", "");
  for (const char* jar : {"x.jar", "b.jar", "readme.txt"}) testsupport::writeFile(base_ + "/lib/" + jar, "");
  testsupport::writeFile(base_ + "/j2re/lib/rt.jar", "");
  const std::string record = install_.file("startup-record");
  ProgramRun run = command("qvnode");
  run.env["QV_SHOW_JVM_OPTS"] = "";  // defined, though empty
  run.env["QV_JVM_OPTS"] = "-Dextra=1  -Dmore=2";
  run.env["STANDIN_JVM_RECORD"] = record;
  ProgramResult result = runConsoleProgram(run);
  EXPECT_EQ(1, result.status);
  EXPECT_TRUE(result.out.ends_with("\n" + testsupport::cannotCreateJvmMessage("qvnode"))) << result.out;

  const Options shown = testsupport::shownJvmOptions(result.out);
  ASSERT_EQ(2u + 23u + 2u, shown.size()) << result.out;
  const std::string& b = base_;
  EXPECT_EQ((Options{"-client", "-Xint", "-Xms16m"}), Options(shown.begin(), shown.begin() + 3));
  EXPECT_EQ("-DQV_BASE_DIR=" + b, shown[14]);
  EXPECT_EQ("-Djava.class.path=" + b + "\\patch\\a.jar;" + b + "\\lib\\qv.jar;" + b + "\\lib\\b.jar;" + b +
                "\\lib\\x.jar;" + b + "\\j2re\\lib\\rt.jar;" + b + "\\corvanewebadmin\\webapps\\ROOT\\ui\\jsp\\resources;" +
                b + "\\corvanewebadmin\\lib",
            shown[16]);
  EXPECT_EQ("-Djava.home=" + b + "\\j2re\\", shown[17]);
  EXPECT_EQ("-Djava.library.path=" + b + "\\lib\\;" + b + "\\j2re\\lib\\;" + b + "\\corvanewebadmin\\lib", shown[18]);
  // The templates of these two carry a forward slash, which Windows takes as well.
  EXPECT_EQ("-Djava.security.policy=" + b + "\\config/java.policy", shown[19]);
  EXPECT_EQ("-Dqv.codeBase=" + b + "\\lib/*", shown[20]);
  EXPECT_EQ((Options{"-Dextra=1", "-Dmore=2"}), Options(shown.begin() + 23, shown.begin() + 25));
  EXPECT_TRUE(std::regex_match(shown[25], std::regex("-DPROCESSID=[1-9][0-9]*"))) << shown[25];

  // What crossed to jvm.dll: the list as echoed, JNI 1.4, unknown options ignored.
  std::string expected = "version=0x00010004\nignoreUnrecognized=1\n";
  for (const std::string& option : shown) expected += "option=" + option + "\n";
  EXPECT_EQ(expected, testsupport::readFile(record).value_or("<no record>"));
}

TEST_F(QvShellStandinJvmTest, TheFortyFirstOptionEndsTheRunBeforeTheMachine) {
  // qvnode has 25 options of its own; fifteen more fill the list.
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += " -Dn" + std::to_string(i) + "=1";
  ProgramRun run = command("qvnode");
  run.env["QV_JVM_OPTS"] = fifteen;
  run.env["STANDIN_JVM_RECORD"] = install_.file("record");
  ProgramResult result = runConsoleProgram(run);
  EXPECT_EQ(testsupport::cannotCreateJvmMessage("qvnode"), result.out);
  EXPECT_TRUE(testsupport::fileExists(install_.file("record")));

  run.env["QV_JVM_OPTS"] = fifteen + " -Dn15=1";
  run.env["STANDIN_JVM_RECORD"] = install_.file("record-full");
  result = runConsoleProgram(run);
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("QvWarden::addJVMOption: Insufficient space for option", result.out);
  EXPECT_EQ("QvWarden::addJVMOption: Insufficient space for option\n", result.err);
  EXPECT_FALSE(testsupport::fileExists(install_.file("record-full"))) << "the machine was never asked for";
}

// The collector log and profiler options follow what the machine says it implements.
TEST_F(QvShellStandinJvmTest, DiagnosticOptionsFollowTheMachinesJniVersion) {
  const std::string logs = base_ + "\\logs/";
  struct Case {
    std::optional<std::string> version;  // the newest JNI version the machine implements
    std::string gcLog;
    std::string profiler;  // "<pid>" stands for the process id
  } cases[] = {
      {std::nullopt, "-Xlog:gc:file=" + logs + "qvversion.gc.log",
       "-XX:StartFlightRecording=dumponexit=true,filename=" + logs + "qvversion.<pid>.jfr"},
      {"90000", "-Xlog:gc:file=" + logs + "qvversion.gc.log",
       "-XX:StartFlightRecording=dumponexit=true,filename=" + logs + "qvversion.<pid>.jfr"},
      {"10008", "-Xloggc:" + logs + "qvversion.gc.log", "-Xrunhprof:file=" + logs + "qvversion.eprof"},
  };
  for (const Case& c : cases) {
    ProgramRun run = command("qvversion");
    run.env["QV_SHOW_JVM_OPTS"] = "1";
    run.env["QV_GC_TRACE"] = "1";
    run.env["QV_EPROF_TRACE"] = "1";
    run.env["STANDIN_JVM_VERSION"] = c.version;
    const Options shown = testsupport::shownJvmOptions(runConsoleProgram(run).out);
    ASSERT_EQ(23u + 2u, shown.size()) << c.version.value_or("default");
    const std::string pid = optionWithPrefix(shown, "-DPROCESSID=").substr(12);
    std::string profiler = c.profiler;
    if (const size_t at = profiler.find("<pid>"); at != std::string::npos) profiler.replace(at, 5, pid);
    EXPECT_EQ((Options{"-ea", c.gcLog, profiler}), Options(shown.begin() + 20, shown.begin() + 23))
        << c.version.value_or("default");
  }
}

TEST_F(QvShellStandinJvmTest, AnInstallationWithoutItsJavaRuntimeIsNamedBeforeTheMachine) {
  const std::string j2re = base_ + "\\j2re";
  struct Case {
    std::string layout;  // what j2re is
    std::string found;
  } cases[] = {
      {"runtime", ""},
      {"empty directory", "a directory without lib/modules or lib/rt.jar"},
      {"file", "a file, not a directory"},
      {"nothing", "nothing"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(j2re);
    if (c.layout == "runtime") testsupport::writeFile(j2re + "/lib/modules", "");
    if (c.layout == "empty directory") testsupport::makeDirectories(j2re + "/lib");
    if (c.layout == "file") testsupport::writeFile(j2re, "");
    ProgramResult result = runConsoleProgram(command("qvversion"));
    EXPECT_EQ(1, result.status) << c.layout;
    const std::string warning =
        c.found.empty() ? "" : "WARNING: qvversion expected a Java runtime in " + j2re + "\\ and found " + c.found +
                                   " there.\n";
    EXPECT_EQ(warning + testsupport::cannotCreateJvmMessage("qvversion") + "\n", result.err) << c.layout;
    EXPECT_EQ(testsupport::cannotCreateJvmMessage("qvversion"), result.out) << c.layout;
  }
}

// The trace goes to the fixed trace directory on drive C:, named by command and process id.
class QvShellStandinJvmTraceTest : public QvShellStandinJvmTest {
 protected:
  void SetUp() override { testsupport::makeDirectories(kTraceDir); }
  void TearDown() override {
    std::error_code ignored;
    for (const auto& path : written_) std::filesystem::remove(path, ignored);
  }
  // Runs qvversion with QV_DTRACE set to levels; returns the run and the trace file's text.
  std::pair<ProgramResult, std::optional<std::string>> traced(const std::optional<std::string>& levels) {
    ProgramRun run = command("qvversion");
    run.env["QV_DTRACE"] = levels;
    run.env["QV_SHOW_JVM_OPTS"] = "1";  // for the process id
    ProgramResult result = runConsoleProgram(run);
    const std::string pid = optionWithPrefix(testsupport::shownJvmOptions(result.out), "-DPROCESSID=").substr(12);
    const std::string path = kTraceDir + "qvversion.dbg." + pid;
    written_.push_back(path);
    return {result, testsupport::readTextFile(path)};
  }
  std::vector<std::string> written_;
};

TEST_F(QvShellStandinJvmTraceTest, TheFailedCreationAndTheErrorExitAreTraced) {
  auto [result, trace] = traced("0,31");
  EXPECT_EQ(1, result.status);
  ASSERT_TRUE(trace.has_value());
  EXPECT_TRUE(std::regex_search(*trace, std::regex("^[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\n\n"
                                                   "launcher/qvdebuginit.cpp:     Debug started: \n"
                                                   "launcher/qvcmd_config.cpp:Entering QvCMD::startJVM\\(\\)\n")))
      << *trace;
  EXPECT_NE(std::string::npos, trace->find("launcher/qvcmd_bridge.cpp:       Start the JVM.\n"
                                           "launcher/qvcmd.cpp  :  Entering QvCMD::errorExit()\n"
                                           "launcher/qvcmd.cpp  :       logMsg='" + testsupport::cannotCreateJvmMessage("qvversion") + "'\n"
                                           "launcher/qvcmd.cpp  :  Leaving  QvCMD::errorExit() at "))
      << *trace;
  EXPECT_EQ(std::string::npos, trace->find("JVM successfully started"));
}

TEST_F(QvShellStandinJvmTraceTest, BadLevelsAreReportedAndNoLevelsMakeNoFile) {
  auto [bad, badTrace] = traced("32");
  EXPECT_EQ("DBG: Bad debug level number - 32\n" + testsupport::cannotCreateJvmMessage("qvversion") + "\n", bad.err);
  ASSERT_TRUE(badTrace.has_value()) << "the file is still created and stamped";
  EXPECT_EQ(2, std::count(badTrace->begin(), badTrace->end(), '\n')) << *badTrace;

  for (const std::optional<std::string>& levels : {std::optional<std::string>(), std::optional<std::string>("")}) {
    auto [result, trace] = traced(levels);
    EXPECT_EQ(1, result.status);
    EXPECT_FALSE(trace.has_value());
  }
}

}  // namespace
