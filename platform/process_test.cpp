/*
 * Starts real child programs through runProgram and compares what they received, wrote and
 * returned with what was asked for; the name lookup is also tested directly, without starting
 * anything. The POSIX half writes shell scripts as children, the Windows half runs one prebuilt
 * child steered by environment variables. In both, the child writes its arguments to a record
 * file, which the test reads once runProgram has returned. Environment, current directory and
 * descriptors 1 and 2 belong to the whole process, so tests that change them restore them for
 * those that follow.
 */
#include "platform/process.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "platform/program_path.h"
#include "platform/windows_files.h"
#include "testsupport/files.h"

namespace platform {
namespace {

// A ceiling and not a delay: runProgram returns soon after the child ends, so a large value costs
// a passing test nothing and bounds the wait for a child that hangs.
constexpr std::uint32_t kPatient = 60000;   // for children that end at once
// Set before a call so that a failed start can be seen to leave *exitCode alone. It has to differ
// from the codes the children return, from 128 plus a signal number and from kStillActive (259).
constexpr unsigned long kUntouched = 12345;  // an exit code no call here stores

#ifndef _WIN32

// The mode is set by chmod because, unlike the mode given when a file is created, it is not cut
// down by the umask. A failed ASSERT_EQ leaves this helper, not the test that called it.
void writeScript(const std::string& path, const std::string& body, mode_t mode = 0755) {
  testsupport::writeFile(path, "#!/bin/sh\n" + body);
  ASSERT_EQ(0, chmod(path.c_str(), mode)) << path;
}

// Waits until pred holds, for at most a few seconds; only for cleaning up and settling.
template <typename Pred>
bool eventually(Pred pred) {
  // 500 looks with 10 ms between them make about five seconds, plus the time pred itself takes.
  // The look after the loop catches a change during the last pause.
  for (int i = 0; i < 500; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return pred();
}

// Runs in a temporary directory and changes back when it goes.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::string& directory) {
    char buffer[4096];
    // If getcwd fails, saved_ stays empty; chdir to an empty path fails too, so the destructor
    // then reports that it could not return.
    if (getcwd(buffer, sizeof buffer) != nullptr) saved_ = buffer;
    EXPECT_EQ(0, chdir(directory.c_str()));
  }
  ~ScopedCurrentDirectory() {
    if (chdir(saved_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << saved_;
  }

 private:
  std::string saved_;
};

// The recording script: every argument on a line of its own in brackets, "$0" first.
class RunProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shell's > empties the record first, so each run replaces the one before. For the
    // arguments a and b the file holds the script's path, then [a], then [b]. printf with a fixed
    // format keeps backslashes and a lone "-" as they are, which echo may not.
    writeScript(recorder(), "{ printf '%s\\n' \"$0\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"" +
                                record() + "\"\n");
  }
  std::string recorder() const { return dir_.file("bin/recorder"); }
  std::string record() const { return dir_.file("record"); }
  // The substitute text makes a child that recorded nothing show up in the failure message as
  // such, distinct from one that left an empty file.
  std::string recorded() const { return testsupport::readFile(record()).value_or("(no record)"); }

  testsupport::TempDir dir_;
};

TEST_F(RunProgram, ArgumentsArriveExactlyAsGiven) {
  // No argument and one empty argument must stay distinct: the first adds no line to the record,
  // the second adds "[]". The others hold characters a shell would split, expand or redirect on;
  // the one with a newline covers two lines within a single pair of brackets.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {""},
      {"two words", "\"double\"", "'single'", "", "a;b", "$(touch pwned)", "`touch pwned`", "$HOME", "*", "> out",
       "a|b", "C:\\dir\\x", "trailing\\", "\\\"", "new\nline", "-"},
  };
  for (const auto& arguments : cases) {
    unsigned long exitCode = kUntouched;
    ASSERT_EQ(kErrorSuccess, runProgram(recorder(), arguments, kPatient, &exitCode));
    EXPECT_EQ(0u, exitCode);
    std::string expected = recorder() + "\n";  // argv[0] is the resolved path
    for (const auto& argument : arguments) expected += "[" + argument + "]\n";
    EXPECT_EQ(expected, recorded());
  }
  EXPECT_FALSE(testsupport::fileExists(dir_.file("pwned")));
}

TEST_F(RunProgram, ReportsTheExitCode) {
  writeScript(dir_.file("exit"), "exit \"$1\"\n");
  // 255 is the largest code that can be told apart here, as a POSIX wait status keeps the low
  // eight bits of an exit code.
  for (const unsigned long code : {0ul, 1ul, 2ul, 77ul, 255ul}) {
    unsigned long exitCode = kUntouched;
    EXPECT_EQ(kErrorSuccess, runProgram(dir_.file("exit"), {std::to_string(code)}, kPatient, &exitCode));
    EXPECT_EQ(code, exitCode);
  }
}

TEST_F(RunProgram, ChildEndedBySignalReportsBasePlusSignal) {
  // $$ is the script's own shell, so the script signals itself. SIGTERM (15) must give 143 and
  // SIGKILL (9) 137; a result of 3 would mean the signal did not end it.
  writeScript(dir_.file("die"), "kill -\"$1\" $$\nexit 3\n");
  for (const int signal : {SIGTERM, SIGKILL}) {
    unsigned long exitCode = kUntouched;
    EXPECT_EQ(kErrorSuccess, runProgram(dir_.file("die"), {std::to_string(signal)}, kPatient, &exitCode));
    EXPECT_EQ(kSignalledExitBase + signal, exitCode) << signal;
  }
}

TEST_F(RunProgram, WindowsPathLiesOnTheEmulatedMachine) {
  testsupport::ScopedEnv machine("QV_MACHINE", dir_.file("machine"));
  const std::string chmodFile = dir_.file("machine/drive_c/cygwin/bin/chmod.exe");
  // printf repeats its format for each argument, so this record has the program and the arguments
  // one to a line without brackets.
  writeScript(chmodFile, "printf '%s\\n' \"$0\" \"$@\" > \"" + record() + "\"\n");
  // Both slash directions and both cases of the drive letter must lead to the same host file. The
  // argument /home/ann arrives unchanged: the program's path is mapped, its arguments are not.
  for (const std::string program : {"C:\\cygwin\\bin\\chmod.exe", "c:/cygwin/bin/chmod.exe"}) {
    unsigned long exitCode = kUntouched;
    ASSERT_EQ(kErrorSuccess, runProgram(program, {"0700", "/home/ann"}, kPatient, &exitCode)) << program;
    EXPECT_EQ(0u, exitCode);
    EXPECT_EQ(chmodFile + "\n0700\n/home/ann\n", recorded());
  }
  // A path names the file itself: no suffix is dropped, none added.
  unsigned long exitCode = kUntouched;
  EXPECT_EQ(kErrorFileNotFound, runProgram("C:\\cygwin\\bin\\chmod", {}, kPatient, &exitCode));
  EXPECT_EQ(kUntouched, exitCode);
}

TEST_F(RunProgram, BareNameIsFoundBesideTheCallerThenOnPath) {
  testsupport::makeDirectories(dir_.file("empty"));
  // The first entry exists but holds no such file, so the search has to go on to the second, where
  // "recorder.exe" is found as "recorder".
  testsupport::ScopedEnv path("PATH", dir_.file("empty") + ":" + dir_.file("bin"));
  unsigned long exitCode = kUntouched;
  ASSERT_EQ(kErrorSuccess, runProgram("recorder.exe", {"x"}, kPatient, &exitCode));
  EXPECT_EQ(0u, exitCode);
  EXPECT_EQ(recorder() + "\n[x]\n", recorded());

  // The test program itself lies in its own directory, which PATH does not name.
  exitCode = kUntouched;
  // The child is this same test program. Asked to list tests, it exits without running them, so it
  // cannot start itself over and over.
  ASSERT_EQ(kErrorSuccess, runProgram("platform_tests.exe", {"--gtest_list_tests", "--gtest_filter=None.None"},
                                      kPatient, &exitCode));
  EXPECT_EQ(0u, exitCode);

  exitCode = kUntouched;
  EXPECT_EQ(kErrorFileNotFound, runProgram("no-such-program.exe", {}, kPatient, &exitCode));
  EXPECT_EQ(kUntouched, exitCode);
}

TEST_F(RunProgram, FilesThatCannotStartGiveTheirStatus) {
  testsupport::writeFile(dir_.file("plain"), "#!/bin/sh\nexit 0\n");  // no execute permission
  // This file may be executed but has no format the kernel knows, so execv fails with ENOEXEC.
  // Unlike execvp, execv does not then hand the file to a shell.
  testsupport::writeFile(dir_.file("garbage"), "\x7f\x01 neither a program nor a script\n");
  ASSERT_EQ(0, chmod(dir_.file("garbage").c_str(), 0755));
  testsupport::makeDirectories(dir_.file("directory"));
  // These are paths, so no search passes over them: execv itself fails in the child, and its errno
  // travels back through the pipe to become the status. "plain/below" treats a file as a
  // directory, which is a different failure from a name that is missing.
  const struct {
    std::string file;
    long status;
  } cases[] = {
      {"plain", kErrorAccessDenied},
      {"garbage", kErrorBadExeFormat},
      {"directory", kErrorAccessDenied},
      {"missing", kErrorFileNotFound},
      {"plain/below", kErrorPathNotFound},
  };
  for (const auto& c : cases) {
    unsigned long exitCode = kUntouched;
    EXPECT_EQ(c.status, runProgram(dir_.file(c.file), {}, kPatient, &exitCode)) << c.file;
    // The child that failed to exec exits with 127, but the parent discards that code and returns
    // the status alone.
    EXPECT_EQ(kUntouched, exitCode) << c.file;
  }
}

TEST_F(RunProgram, ChildWritesToTheCallersOutputWithItsEnvironmentUnlessDiscarded) {
  testsupport::ScopedEnv value("QV_PROCESS_TEST_VALUE", "inherited");
  writeScript(dir_.file("say"), "printf '%s\\n' \"$QV_PROCESS_TEST_VALUE\"\nprintf 'err\\n' >&2\n");
  const struct {
    ChildOutput output;
    const char* out;
    const char* err;
  } cases[] = {{ChildOutput::kInherited, "inherited\n", "err\n"}, {ChildOutput::kDiscarded, "", ""}};
  for (const auto& c : cases) {
    const std::string capturedOut = dir_.file("stdout");
    const std::string capturedErr = dir_.file("stderr");
    // Text still waiting in the stdio buffers could otherwise be written into the capture files
    // once descriptors 1 and 2 point there.
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = dup(1);
    const int savedErr = dup(2);
    // Both cases use the same two files. O_TRUNC empties them, so the second case, which expects
    // no output, does not read what the first one left.
    const int outFile = open(capturedOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int errFile = open(capturedErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(outFile, 0);
    ASSERT_GE(errFile, 0);
    dup2(outFile, 1);
    dup2(errFile, 2);
    close(outFile);
    close(errFile);
    unsigned long exitCode = kUntouched;
    // The status is kept and checked after descriptors 1 and 2 are restored; a failure message
    // printed before that would go into the capture files.
    const long status = runProgram(dir_.file("say"), {}, kPatient, &exitCode, c.output);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    EXPECT_EQ(kErrorSuccess, status);
    EXPECT_EQ(0u, exitCode);
    // For discarded output the expected text is empty, not "(none)": the test created the file
    // itself, and the child wrote nothing to it.
    EXPECT_EQ(c.out, testsupport::readFile(capturedOut).value_or("(none)"));
    EXPECT_EQ(c.err, testsupport::readFile(capturedErr).value_or("(none)"));
  }
}

// A child left running, known by the process id its script writes; killed when the test
// ends, whatever the test found.
class RunningChild {
 public:
  explicit RunningChild(std::string pidFile) : pidFile_(std::move(pidFile)) {}
  ~RunningChild() {
    const pid_t child = pid();
    // The test for a positive id matters: kill with 0 would signal the whole process group, this
    // test program included.
    if (child > 0) kill(child, SIGKILL);
  }
  // The id once the script has written it; 0 when it never does.
  pid_t pid() const {
    std::optional<std::string> text;
    eventually([&] {
      text = testsupport::readFile(pidFile_);
      // The shell creates the file before echo fills it, so a file that exists may still be empty.
      // The newline at the end shows that the whole number is there.
      return text && !text->empty() && text->back() == '\n';
    });
    return text && !text->empty() ? static_cast<pid_t>(std::atol(text->c_str())) : 0;
  }

 private:
  std::string pidFile_;
};

bool isZombie(pid_t pid) {
  // A line such as "4321 (sleep) Z 4000" has its last ")" at index 11, and the three characters
  // from there are ") Z". The search runs from the end because a command name may contain
  // parentheses itself. Once the process has been reaped the file is gone, which counts as no
  // zombie.
  const std::optional<std::string> stat = testsupport::readFile("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return false;
  const size_t end = stat->rfind(')');  // the state follows the command name in parentheses
  return end != std::string::npos && stat->compare(end, 3, ") Z") == 0;
}

TEST_F(RunProgram, ChildStillRunningIsLeftRunningAndReapedLater) {
  // exec puts sleep in the shell's place under the same process id, so the id in the file is that
  // of the process still running, and killing it leaves no second one behind.
  writeScript(dir_.file("slow"), "echo $$ > \"$1\"\nexec sleep 5\n");
  RunningChild child(dir_.file("pid"));
  unsigned long exitCode = kUntouched;
  // 200 ms is far less than the five seconds of sleep, so the polling gives up; runProgram notes
  // the id as abandoned and reports kStillActive with a successful status.
  ASSERT_EQ(kErrorSuccess, runProgram(dir_.file("slow"), {dir_.file("pid")}, 200, &exitCode));
  EXPECT_EQ(kStillActive, exitCode);
  const pid_t pid = child.pid();
  ASSERT_GT(pid, 0);
  // Signal 0 delivers nothing; the call succeeds as long as the process id exists.
  EXPECT_EQ(0, kill(pid, 0)) << "the child should still run";

  // Once it has ended, the next start reaps it, so no zombie gathers in a long-running
  // caller.
  ASSERT_EQ(0, kill(pid, SIGKILL));
  // kill may return before the child is dead. Without this wait the next runProgram could find the
  // child still running and keep it on its list instead of reaping it.
  ASSERT_TRUE(eventually([&] { return isZombie(pid); }));
  // What is run does not matter here: runProgram goes through the abandoned children before it
  // looks for its program.
  ASSERT_EQ(kErrorSuccess, runProgram(recorder(), {}, kPatient, &exitCode));
  // ECHILD means there is no such child left to wait for, so its status has been collected. An
  // unreaped zombie would give its process id instead.
  EXPECT_EQ(-1, waitpid(pid, nullptr, WNOHANG));
  EXPECT_EQ(ECHILD, errno);
}

TEST(RunProgramPath, BareNamesAreSearchedPathsAreMapped) {
  testsupport::TempDir dir;
  // This directory need not exist, as mapped paths are compared as text and not looked up.
  testsupport::ScopedEnv machine("QV_MACHINE", "/m");
  const std::string own = dir.file("own"), p1 = dir.file("p1"), p2 = dir.file("p2"), cwd = dir.file("cwd");
  // The same name is put in several directories so that the result tells which one won: "both"
  // sets the caller's directory against PATH, "first" sets two PATH entries against each other.
  for (const std::string& file : {own + "/both", p1 + "/both", p1 + "/first", p2 + "/first", p2 + "/net",
                                  p2 + "/tool", cwd + "/here", p2 + "/here", own + "/acctgen"}) {
    writeScript(file, "exit 0\n");
  }
  writeScript(p1 + "/net", "exit 0\n", 0644);   // not executable: skipped
  testsupport::makeDirectories(p1 + "/tool");   // a directory, however executable: skipped
  testsupport::makeDirectories(p1 + "/here");
  // Declared after dir and so destroyed before it: the process has left cwd by the time the
  // temporary directory's object goes.
  ScopedCurrentDirectory inCwd(cwd);

  const std::string path = p1 + "::" + p2;  // the empty entry is the current directory
  // An empty own stands for an unknown caller's directory and is passed over, so "both" then comes
  // from p1. "here" is found as "./here" through the empty PATH entry, and in p2 when that entry
  // is absent, since p1/here is a directory. With PATH unset no default directories are tried.
  // ".exe" without its suffix is an empty name and finds nothing.
  const struct {
    std::string program, own;
    std::optional<std::string> path, found;
  } cases[] = {
      {"both", own, path, own + "/both"},
      {"both", "", path, p1 + "/both"},
      {"first", own, path, p1 + "/first"},
      {"net", own, path, p2 + "/net"},
      {"tool", own, path, p2 + "/tool"},
      {"here", own, path, "./here"},
      {"here", own, p1 + ":" + p2, p2 + "/here"},
      {"acctgen.exe", own, path, own + "/acctgen"},
      {"acctgen.EXE", own, path, own + "/acctgen"},
      {"acctgen", own, path, own + "/acctgen"},
      {"net", own, std::nullopt, std::nullopt},
      {"missing", own, path, std::nullopt},
      {"", own, path, std::nullopt},
      {".exe", own, path, std::nullopt},
      // Paths are mapped and never searched, whether or not a file is there.
      {"C:\\Program Files\\agent.exe", own, path, "/m/drive_c/Program Files/agent.exe"},
      {"sub\\tool.exe", own, path, "sub/tool.exe"},
      {"./both", own, path, "./both"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.found, resolveProgramPath(c.program, c.own, c.path))
        << c.program << " own=" << c.own << " PATH=" << c.path.value_or("(unset)");
  }
}

#else  // _WIN32

// The child of these tests: platform_test_child.exe, built beside this program. It writes
// its arguments, "$0" first, one to a line in brackets, to the file QV_CHILD_RECORD names,
// then sleeps QV_CHILD_SLEEP milliseconds and exits with QV_CHILD_EXIT; it inherits them.
std::string childProgram() {
  const std::string own = ownExecutablePath().value_or("");
  // Adding 1 keeps the backslash: "C:\t\platform_tests.exe" gives "C:\t\" before the child's name
  // is appended. Without any backslash npos + 1 wraps to 0, and the bare name is left.
  return own.substr(0, own.find_last_of('\\') + 1) + "platform_test_child.exe";
}

class RunProgram : public ::testing::Test {
 protected:
  std::string record() const { return dir_.file("record"); }
  std::string recorded() const { return testsupport::readFile(record()).value_or("(no record)"); }

  // dir_ must stay ahead of record_, whose initializer asks it for the path; members are built in
  // the order they are declared.
  testsupport::TempDir dir_;
  // QV_MACHINE selects the emulated machine. These tests follow the real machine's rules, apart
  // from the one that sets the variable again for itself.
  testsupport::ScopedEnv noMachine_{"QV_MACHINE", std::nullopt};
  testsupport::ScopedEnv record_{"QV_CHILD_RECORD", dir_.file("record")};
};

TEST_F(RunProgram, ArgumentsArriveExactlyAsGiven) {
  // Windows passes one command line, which the child splits again, so quoting has to survive the
  // round trip. Backslashes before a quote are the hard part: two of them followed by a quote must
  // be written as five and the quote. %PATH% and ^& would change if a command interpreter saw
  // them.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {""},
      {"two words", "\"double\"", "'single'", "", "a;b", "%PATH%", "^&", "*", "> out", "a|b", "C:\\dir\\x",
       "trailing\\", "\\\"", "\\\\\"x", "new\nline", "tab\there", "-"},
  };
  for (const auto& arguments : cases) {
    unsigned long exitCode = kUntouched;
    ASSERT_EQ(kErrorSuccess, runProgram(childProgram(), arguments, kPatient, &exitCode));
    EXPECT_EQ(0u, exitCode);
    std::string expected = childProgram() + "\n";
    for (const auto& argument : arguments) expected += "[" + argument + "]\n";
    EXPECT_EQ(expected, recorded());
  }
}

TEST_F(RunProgram, ReportsTheExitCode) {
  // Windows keeps all 32 bits of an exit code. Cut to eight bits, 256 would come back as 0 and
  // 70000 as 112.
  for (const unsigned long code : {0ul, 1ul, 77ul, 255ul, 256ul, 70000ul}) {
    testsupport::ScopedEnv exit("QV_CHILD_EXIT", std::to_string(code));
    unsigned long exitCode = kUntouched;
    EXPECT_EQ(kErrorSuccess, runProgram(childProgram(), {}, kPatient, &exitCode));
    EXPECT_EQ(code, exitCode);
  }
}

TEST_F(RunProgram, DiscardedOutputGoesToTheNullDevice) {
  testsupport::ScopedEnv outputs("QV_CHILD_OUTPUTS", dir_.file("outputs"));
  unsigned long exitCode = kUntouched;
  ASSERT_EQ(kErrorSuccess, runProgram(childProgram(), {}, kPatient, &exitCode, ChildOutput::kDiscarded));
  EXPECT_EQ(0u, exitCode);
  // FILE_TYPE_CHAR is 2, and the null device is a character device, so the child has to write "2
  // 2".
  const std::string nul = std::to_string(FILE_TYPE_CHAR);
  EXPECT_EQ(nul + " " + nul, testsupport::readFile(dir_.file("outputs")).value_or("(none)"));
  // Inherited, they are what this test was given: the test runner's pipes, not NUL.
  ASSERT_EQ(kErrorSuccess, runProgram(childProgram(), {}, kPatient, &exitCode));
  // The child empties the file when it opens it, so this reads the second run's types. They are
  // compared with this process's own handles because the kind of output depends on how the tests
  // were started.
  EXPECT_EQ(std::to_string(GetFileType(GetStdHandle(STD_OUTPUT_HANDLE))) + " " +
                std::to_string(GetFileType(GetStdHandle(STD_ERROR_HANDLE))),
            testsupport::readFile(dir_.file("outputs")).value_or("(none)"));
}

TEST_F(RunProgram, ChildStillRunningIsLeftRunning) {
  testsupport::ScopedEnv sleep("QV_CHILD_SLEEP", "20000");
  unsigned long exitCode = kUntouched;
  // The wait ends after 300 ms of a 20-second sleep. "slow" has no effect on the child; it marks
  // the record as this run's.
  ASSERT_EQ(kErrorSuccess, runProgram(childProgram(), {"slow"}, 300, &exitCode));
  EXPECT_EQ(kStillActive, exitCode);
  // The child recorded before its sleep, and ends of itself when the sleep is over.
  EXPECT_EQ(childProgram() + "\n[slow]\n", recorded());
}

TEST_F(RunProgram, BareNameIsFoundBesideTheCallerWithItsSuffix) {
  // The three spellings cover a suffix that is added, one that is kept, and one in capitals.
  for (const std::string name : {"platform_test_child", "platform_test_child.exe", "PLATFORM_TEST_CHILD.EXE"}) {
    unsigned long exitCode = kUntouched;
    ASSERT_EQ(kErrorSuccess, runProgram(name, {"x"}, kPatient, &exitCode)) << name;
    EXPECT_EQ(0u, exitCode);
    // rfind with position 0 can match at the very start alone, so this checks that the record
    // begins with the caller's directory. The file name is left out, as it may be recorded in the
    // spelling that was asked for.
    EXPECT_EQ(0u, recorded().rfind(childProgram().substr(0, childProgram().find_last_of('\\') + 1), 0))
        << recorded();
  }
  unsigned long exitCode = kUntouched;
  EXPECT_EQ(kErrorFileNotFound, runProgram("no-such-program.exe", {}, kPatient, &exitCode));
  EXPECT_EQ(kUntouched, exitCode);
}

TEST_F(RunProgram, FilesThatCannotStartGiveTheirStatus) {
  testsupport::writeFile(dir_.file("garbage.exe"), "neither a program nor a script\n");
  testsupport::makeDirectories(dir_.file("directory"));
  // "missing.exe" lacks just the file, "none\below.exe" the directory as well, and Windows gives
  // each its own status. The names are joined to the directory below, so they are paths and are
  // not searched for.
  const struct {
    std::string file;
    long status;
  } cases[] = {
      {"garbage.exe", kErrorBadExeFormat},
      {"directory", kErrorAccessDenied},
      {"missing.exe", kErrorFileNotFound},
      {"none\\below.exe", kErrorPathNotFound},
  };
  for (const auto& c : cases) {
    unsigned long exitCode = kUntouched;
    EXPECT_EQ(c.status, runProgram(dir_.path() + "\\" + c.file, {}, kPatient, &exitCode)) << c.file;
    EXPECT_EQ(kUntouched, exitCode) << c.file;
  }
}

TEST_F(RunProgram, OnTheEmulatedMachineWindowsPathsAndPathMap) {
  testsupport::ScopedEnv machine("QV_MACHINE", dir_.file("machine"));
  const std::string chmodFile = dir_.file("machine/drive_c/cygwin/bin/chmod.exe");
  // CopyFileA does not create directories, so the one it copies into has to be there first.
  testsupport::makeDirectories(dir_.file("machine/drive_c/cygwin/bin"));
  // The child is copied under the name of the emulated program; its recorded "$0" then proves that
  // the mapped file ran and not the original beside the tests.
  ASSERT_TRUE(CopyFileA(childProgram().c_str(), chmodFile.c_str(), FALSE));
  unsigned long exitCode = kUntouched;
  ASSERT_EQ(kErrorSuccess, runProgram("C:\\cygwin\\bin\\chmod.exe", {"0700"}, kPatient, &exitCode));
  EXPECT_EQ(0u, exitCode);
  EXPECT_EQ(chmodFile + "\n[0700]\n", recorded());

  // A bare name is searched in PATH (after the caller's directory), ".exe" added.
  testsupport::ScopedEnv path("PATH", dir_.file("empty") + ";" + dir_.file("machine/drive_c/cygwin/bin"));
  ASSERT_EQ(kErrorSuccess, runProgram("chmod", {"x"}, kPatient, &exitCode));
  EXPECT_EQ(dir_.file("machine/drive_c/cygwin/bin") + "\\chmod.exe\n[x]\n", recorded());
  // Windows has a net.exe in its system directory. Not finding it shows that the emulated machine
  // stops at PATH and does not fall back on CreateProcessA's own search.
  EXPECT_EQ(kErrorFileNotFound, runProgram("net", {}, kPatient, &exitCode));
}

TEST(RunProgramPath, BareNamesAreSearchedWithTheirSuffixPathsAreMapped) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv machine("QV_MACHINE", "C:\\m");
  const std::string own = dir.file("own"), p1 = dir.file("p1"), p2 = dir.file("p2");
  // Empty files are enough, since the lookup goes by name and nothing here is started.
  for (const std::string& file : {own + "/acctgen.exe", p1 + "/first.exe", p2 + "/first.exe", p2 + "/tool.exe"}) {
    testsupport::writeFile(file, "");
  }
  testsupport::makeDirectories(p1 + "/tool.exe");  // a directory: skipped
  const std::string path = p1 + ";" + p2;
  // A name found by searching is joined to its directory with a backslash, while a mapped path
  // keeps the machine's root as given and has forward slashes after it. "sub\tool.exe" stays
  // relative although p2 holds a tool.exe, because a name with a directory in it is not searched
  // for.
  const struct {
    std::string program;
    std::optional<std::string> found;
  } cases[] = {
      {"acctgen.exe", own + "\\acctgen.exe"},
      {"acctgen", own + "\\acctgen.exe"},
      {"first", p1 + "\\first.exe"},
      {"tool.exe", p2 + "\\tool.exe"},
      {"missing", std::nullopt},
      {"", std::nullopt},
      {".exe", std::nullopt},
      {"C:\\Program Files\\agent.exe", "C:\\m/drive_c/Program Files/agent.exe"},
      {"sub\\tool.exe", "sub/tool.exe"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.found, resolveProgramPath(c.program, own, path)) << c.program;
}

#endif  // _WIN32

}  // namespace
}  // namespace platform
