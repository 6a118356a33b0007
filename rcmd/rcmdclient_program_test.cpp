// rcmdclient as its users meet it, up to the point where it would talk to the server: the
// built program started under a command name, judged by its exit status and exact output.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "testsupport/files.h"
#include "testsupport/program_runner.h"

namespace rcmdclient {
namespace {

using testsupport::TempDir;

const std::string kHeader = "Parse error. The following options caused trouble: \n";
const std::string kUnableToOpen = "Unable to open config file; using local machine instead...\n";
const std::string kCouldNotRead = "Could not read the URL's to logon to server and invoke commands\n";

// The host's separators: "/" and ":" on POSIX, "\" and ";" on Windows.
const std::string S(1, platform::kDirSeparator);
const std::string L(1, platform::kPathListSeparator);

// The program file a bare command name finds: qvnode.exe on Windows.
const std::string kProgramFile = std::string("qvnode") + platform::kExecutableSuffix;

// A search-path directory that exists nowhere.
const std::string kMissingDir = platform::kWindowsHost ? "C:\\nonexistent-qv-dir" : "/nonexistent-qv-dir";

// The error of a configuration "file" that is a directory: Linux opens it and fails the
// read, Windows refuses to open it.
const int kDirectoryError = platform::kWindowsHost ? EACCES : EISDIR;

class RcmdclientProgram : public testing::Test {
 protected:
  // Runs rcmdclient with the argument vector argv (argv[0] the name it is started under).
  testsupport::ProgramResult run(const std::vector<std::string>& argv, const std::string& cwd = "",
                                 std::optional<std::string> path = std::nullopt) {
    testsupport::ProgramRun program;
    program.executable = testsupport::programDirectory() + "/rcmdclient";
    program.argv = argv;
    program.cwd = cwd;
    if (path) program.env["PATH"] = path;
    program.timeoutSeconds = 60;
    return testsupport::runConsoleProgram(program);
  }

  // tmp_'s path + relative, relative given with "/" between names, in the host's form.
  std::string under(std::string relative) const {
    for (char& c : relative) {
      if (c == '/') c = platform::kDirSeparator;
    }
    return tmp_.path() + S + relative;
  }

  std::string command() const { return under("bin/" + kProgramFile); }

  TempDir tmp_;
};

TEST_F(RcmdclientProgram, OptionErrorsExitWithOneBeforeTheConfigurationIsRead) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"list", "--user"}, kHeader + "The username argument was incorrectly specified.\n"},
      {{"--pass", ""},
       "Error: no arg specified, but expected\n" + kHeader + "The password argument was incorrectly specified.\n"},
      {{"--password", "-x", "--username", "-y", "--cms", "--env", "--env", "-z"},
       kHeader + "The password argument was incorrectly specified.\n" +
           "The username argument was incorrectly specified.\n" + "The cms argument was incorrectly specified.\n" +
           "The environment argument(s) was incorrectly specified.\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {command()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const testsupport::ProgramResult result = run(argv);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(1, result.status) << c.out;
    EXPECT_EQ(c.out, result.out);
    EXPECT_EQ("", result.err);
  }
}

TEST_F(RcmdclientProgram, MissingConfigurationFileExitsWithTheOpensError) {
  const testsupport::ProgramResult local = run({command(), "list", "--pass", "secret"});
  ASSERT_TRUE(local.exited);
  EXPECT_EQ(ENOENT, local.status);
  EXPECT_EQ(kUnableToOpen + kCouldNotRead, local.out);
  EXPECT_EQ("", local.err);

  const testsupport::ProgramResult named = run({command(), "--cms", "cms01", "list"});
  ASSERT_TRUE(named.exited);
  EXPECT_EQ(ENOENT, named.status);
  EXPECT_EQ(kCouldNotRead, named.out);
}

// A configuration "file" that is a directory opens but cannot be read; its distinct error
// code shows which directory the client took for its installation directory.
TEST_F(RcmdclientProgram, InstallationDirectoryFromProgramPathSearchPathOrWorkingDirectory) {
  testsupport::makeDirectories(under("bin/CLIClientConfig.cfg"));
  testsupport::writeFile(command(), "");
  testsupport::makeDirectories(under("work"));
  const std::string systemPath = platform::kWindowsHost ? "C:\\windows\\system32;C:\\windows" : "/usr/bin:/bin";
  struct Case {
    std::string argv0, cwd, path;
  } cases[] = {
      {command(), "", systemPath},
      {"qvnode", "", kMissingDir + L + under("bin")},
      {"qvnode", under("work"), kMissingDir},
  };
  for (const Case& c : cases) {
    const testsupport::ProgramResult result = run({c.argv0, "--cms", "cms01"}, c.cwd, c.path);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(kDirectoryError, result.status) << c.argv0 << " in " << c.cwd << " with PATH " << c.path;
    EXPECT_EQ(kCouldNotRead, result.out);
  }
  // Elsewhere the file is simply missing.
  const testsupport::ProgramResult elsewhere = run({"qvnode", "--cms", "cms01"}, tmp_.path(), kMissingDir);
  ASSERT_TRUE(elsewhere.exited);
  EXPECT_EQ(ENOENT, elsewhere.status);
}

}  // namespace
}  // namespace rcmdclient
