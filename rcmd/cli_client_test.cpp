/*
 * Checks the command-line client from its arguments up to the point where it would need a server:
 * option parsing, the configuration file, the environment it gathers and the default user name.
 * ClientFixture gives a client a temporary file as console, so tests can compare printed text
 * exactly. InstalledClient adds a temporary installation directory and parses a program path
 * inside it, which decides where the client looks for its configuration. Tests that change
 * environment variables, the current directory or the character locale put them back, as the whole
 * process shares these.
 */
#include "rcmd/cli_client.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/host_name.h"
#include "platform/paths.h"
#include "platform/temporary_file.h"
#include "testsupport/files.h"

namespace rcmdclient {
namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::writeFile;
using Words = std::vector<std::string>;

// The expected console texts are spelled out here, so a changed message in the client makes a test
// fail.
const char kHeader[] = "Parse error. The following options caused trouble: \n";
const char kPasswordLine[] = "The password argument was incorrectly specified.\n";
const char kUsernameLine[] = "The username argument was incorrectly specified.\n";
const char kCmsLine[] = "The cms argument was incorrectly specified.\n";
const char kEnvLine[] = "The environment argument(s) was incorrectly specified.\n";
const char kNoArgLine[] = "Error: no arg specified, but expected\n";
const char kUnableToOpen[] = "Unable to open config file; using local machine instead...\n";
const char kCouldNotRead[] = "Could not read the URL's to logon to server and invoke commands\n";

// The host's directory separator.
const std::string S(1, platform::kDirSeparator);

// A program path of the host's form, and the installation directory it gives.
const std::string kProgram = platform::kWindowsHost ? "C:\\opt\\qv\\bin\\QvNode.exe" : "/opt/qv/bin/QvNode";
// The directory is the program's own, followed by "../bin/" in the host's form. Its closing
// separator lets a file name be appended directly.
const std::string kInstallDir = platform::kWindowsHost ? "C:\\opt\\qv\\bin\\..\\bin\\" : "/opt/qv/bin/../bin/";

// tmp's path + relative, relative given with "/" between names, in the host's form.
std::string under(const TempDir& tmp, std::string relative) {
  for (char& c : relative) {
    if (c == '/') c = platform::kDirSeparator;
  }
  return tmp.path() + S + relative;
}

// Returns the language the client sends for the user's character locale, which Windows
// takes from the user's settings, not from variables such as LC_ALL.
std::string userLanguage() {
  // The empty name selects the user's own locale, and the query after it returns that locale's
  // name. "C" is set again before returning, so that the tests' locale does not depend on who
  // called this.
  std::setlocale(LC_CTYPE, "");
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  EnvironmentInputs inputs;
  inputs.localeName = name != nullptr ? name : "C";
  std::setlocale(LC_CTYPE, "C");
  return composeEnvironment(inputs).at("LOCALE");
}

// Returns everything written to file so far.
std::string readAll(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string result;
  // Reading up to the end of the file leaves the stream where new output can follow. A later call
  // therefore returns the old text together with the new, and tests that call text() twice expect
  // both.
  for (int c; (c = std::fgetc(file)) != EOF;) result.push_back(static_cast<char>(c));
  return result;
}

// A client whose console is a temporary file, read back by text().
class ClientFixture : public testing::Test {
 protected:
  ClientFixture() : console_(platform::openTemporaryFile()), client_(console_) {}
  ~ClientFixture() override { std::fclose(console_); }

  std::string text() { return readAll(console_); }

  // Parses the program path followed by args.
  unsigned parse(const std::string& program, const Words& args) {
    // The pointers borrow from program and args, and no null pointer closes the list, so
    // parseOptions has only the count to tell it where to stop.
    std::vector<const char*> argv = {program.c_str()};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return client_.parseOptions(static_cast<int>(argv.size()), argv.data());
  }

  // Declared before client_ because members are initialised in this order and client_ is built
  // with the stream.
  std::FILE* console_;
  CLIClient client_;
};

using ParseOptions = ClientFixture;

// An option whose value is missing, empty or starts with "-" is an error, except that a lone
// "--env" at the end is kept as a command word. A rejected value is not swallowed: in {"--cms",
// "--pass", "pw"} "--pass" is still read as an option and sets the password, while in {"--user",
// "-x", "a"} "-x" becomes a command word. Names match exactly, so "--User" and "-cms" are plain
// words. An empty value adds the "no arg" line ahead of the header.
TEST(ParseOptionsTable, ErrorsTextsAndCommandWords) {
  struct Case {
    Words args;
    // Errors are bits joined with "|", since one command line can have several.
    unsigned errors;
    std::string console;
    Words words;  // after the command name
    std::string username = "", password = "", cmsHost = "";
  } cases[] = {
      {{"--user"}, kUsernameOptionError, std::string(kHeader) + kUsernameLine, {}},
      {{"--pass", ""}, kPasswordOptionError, std::string(kNoArgLine) + kHeader + kPasswordLine, {""}},
      {{"--user", "-x", "a"}, kUsernameOptionError, std::string(kHeader) + kUsernameLine, {"-x", "a"}},
      {{"a", "--cms"}, 0, "", {"a", "--cms"}},
      {{"--env"}, 0, "", {"--env"}},
      {{"--username", "bob", "--password"}, kPasswordOptionError, std::string(kHeader) + kPasswordLine, {}, "bob"},
      {{"--user", "bob", "--pass", "pw", "--cms", "host", "--env", "A=1", "x", "-y", "--"}, 0, "",
       {"x", "-y", "--"}, "bob", "pw", "host"},
      {{"--cms", "--pass", "pw"}, kCmsOptionError, std::string(kHeader) + kCmsLine, {}, "", "pw"},
      {{"--password", "-a", "--username", "", "--cms", "--x", "--env", "-e", "tail"},
       kPasswordOptionError | kUsernameOptionError | kCmsOptionError | kEnvOptionError,
       std::string(kNoArgLine) + kHeader + kPasswordLine + kUsernameLine + kCmsLine + kEnvLine,
       {"-a", "", "--x", "-e", "tail"}},
      {{"--User", "bob", "--PASS", "pw", "-cms", "h"}, 0, "", {"--User", "bob", "--PASS", "pw", "-cms", "h"}},
  };
  for (const Case& c : cases) {
    std::string joined;
    // Names the failing row in the test's output: {"--user", "-x", "a"} reads "[--user][-x][a]".
    for (const std::string& arg : c.args) joined += "[" + arg + "]";
    // Each row gets its own console and client, so no text or option carries over from the row
    // before.
    std::FILE* console = platform::openTemporaryFile();
    CLIClient client(console);
    std::vector<const char*> argv = {kProgram.c_str()};
    for (const std::string& arg : c.args) argv.push_back(arg.c_str());
    EXPECT_EQ(c.errors, client.parseOptions(static_cast<int>(argv.size()), argv.data())) << joined;
    EXPECT_EQ(c.console, readAll(console)) << joined;
    std::fclose(console);
    // The first word comes from the program path: the directory and a Windows ".exe" are dropped
    // and "QvNode" becomes lower case.
    Words words = {"qvnode"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(words, client.commandWords) << joined;
    EXPECT_EQ(c.username, client.username) << joined;
    EXPECT_EQ(c.password, client.password) << joined;
    EXPECT_EQ(c.cmsHost, client.cmsHost) << joined;
  }
}

TEST_F(ParseOptions, FirstEnvOverrideForANameWins) {
  // The first "=" splits name from value, so "B==c" gives B the value "=c" and "EMPTY=" an empty
  // one. "X", which has no "=", gets its own name as value. "A=2" comes too late to replace "A=1".
  EXPECT_EQ(0u, parse(kProgram, {"--env", "A=1", "--env", "A=2", "--env", "X", "--env", "B==c", "--env", "EMPTY="}));
  EXPECT_EQ((std::map<std::string, std::string>{{"A", "1"}, {"B", "=c"}, {"EMPTY", ""}, {"X", "X"}}),
            client_.envOverrides);
}

TEST_F(ParseOptions, StartsFromEmptyTablesAndSetsTheInstallDirectory) {
  // Entries left from earlier use must not survive a new parse, or they would be sent with the
  // next command.
  client_.environment["STALE"] = "1";
  client_.envOverrides["STALE"] = "1";
  EXPECT_EQ(0u, parse(kProgram, {"--env", "A=1"}));
  EXPECT_TRUE(client_.environment.empty());
  EXPECT_EQ((std::map<std::string, std::string>{{"A", "1"}}), client_.envOverrides);
  EXPECT_EQ(kInstallDir, client_.installDir());
  EXPECT_EQ(kInstallDir + "CLIClientConfig.cfg", client_.configPath());
}

// A client started as <tmp>/bin/qvnode (qvnode.exe on Windows), so that its configuration
// file is <tmp>/bin/CLIClientConfig.cfg.
class InstalledClient : public ClientFixture {
 protected:
  // Parsing the bare program path sets the installation directory, without which the client would
  // not look for its configuration below tmp_. The member tmp_ already exists when this body runs.
  InstalledClient() { EXPECT_EQ(0u, parse(program(), {})); }
  std::string program() const { return under(tmp_, std::string("bin/qvnode") + platform::kExecutableSuffix); }
  void writeConfig(const std::string& content) { writeFile(under(tmp_, "bin/CLIClientConfig.cfg"), content); }

  TempDir tmp_;
};

TEST_F(InstalledClient, ServiceUrlsFromTheConfigurationFile) {
  // The "cms" entry is ignored here, and of the two "clifserviceurl" entries the later one wins.
  writeConfig("cms=host\nclifserviceurl=https://h:8443/clif\nqvpimainurl=https://h:8443/logon\n"
              "clifserviceurl=https://h:8443/clif2\n");
  EXPECT_EQ(0, client_.readServiceUrls());
  EXPECT_EQ("https://h:8443/logon", client_.logonServiceUrl);
  EXPECT_EQ("https://h:8443/clif2", client_.commandServiceUrl);
  EXPECT_EQ("", text());
}

TEST_F(InstalledClient, MissingConfigurationFile) {
  EXPECT_EQ(ENOENT, client_.readServiceUrls());
  EXPECT_EQ(kCouldNotRead, text());

  // Unlike the service URLs, a missing file is not fatal for the server host: the client says so
  // and falls back to the local host name.
  client_.readServerHost();
  EXPECT_EQ(std::string(kCouldNotRead) + kUnableToOpen, text());
  platform::HostNameError error;
  EXPECT_EQ(platform::localHostName(&error).value_or("<no host name>"), client_.cmsHost);
}

TEST_F(InstalledClient, ServerHostFromTheConfigurationFile) {
  // Here the first entry wins, the opposite of the rule for service URLs.
  writeConfig("qvpimainurl=x\ncms=cms01.example.com\ncms=other\n");
  client_.readServerHost();
  EXPECT_EQ("cms01.example.com", client_.cmsHost);
  EXPECT_EQ("", text());
}

TEST_F(InstalledClient, RunStopsAtOptionErrorsAndUnreadableConfiguration) {
  const std::string program = this->program();
  // The configuration file is missing in both runs; only the second one looks for it.
  const char* bad[] = {program.c_str(), "--cms", "-h", "--user"};
  CLIClient failing(console_);
  EXPECT_EQ(1, failing.run(4, bad));
  EXPECT_EQ(std::string(kHeader) + kUsernameLine + kCmsLine, text());

  const char* good[] = {program.c_str(), "--cms", "cmshost", "list"};
  CLIClient client(console_);
  // With its options in order, run() goes on to the service URLs and returns the file's error
  // code. The shared console still holds the first run's text, so the expectation below starts
  // with it.
  EXPECT_EQ(ENOENT, client.run(4, good));
  EXPECT_EQ(std::string(kHeader) + kUsernameLine + kCmsLine + kCouldNotRead, text());
  EXPECT_EQ((Words{"qvnode", "list"}), client.commandWords);
  EXPECT_EQ("cmshost", client.cmsHost);
}

TEST_F(InstalledClient, BuildEnvironmentGathersTheHostsInputs) {
  // The file holds a backslash and an "n" after "LINE_END=", which the client must turn into a
  // real line feed. The bare number 932 must come out as "MS932".
  writeConfig("LINE_END=\\n\nENCODING=932\n");
  EXPECT_EQ(0u, parse(program(), {"--env", "QV_RCMD_TEST_VAR=override", "--env", "NEW=1"}));
  // The same name is set in the process and by "--env", to show that the option wins.
  ScopedEnv var("QV_RCMD_TEST_VAR", "process");
  ScopedEnv other("QV_RCMD_TEST_OTHER", "a=b");
  ScopedEnv runeLang("RUNELANG", std::nullopt);
  ScopedEnv locale("LC_ALL", "C");
  const std::string language = platform::kWindowsHost ? userLanguage() : "en";
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(tmp_.path());
  // The expected path is read back after the change, because the system may spell the directory
  // differently from tmp_.path(), for example where a symbolic link is involved.
  const std::string cwd = std::filesystem::current_path().string() + S;
  client_.buildEnvironment();
  std::filesystem::current_path(saved);
  // Returns the character locale to "C" in case buildEnvironment() has changed it, so that later
  // code does not depend on the user's settings.
  std::setlocale(LC_CTYPE, "C");

  EXPECT_EQ("override", client_.environment.at("QV_RCMD_TEST_VAR"));
  EXPECT_EQ("a=b", client_.environment.at("QV_RCMD_TEST_OTHER"));
  EXPECT_EQ("1", client_.environment.at("NEW"));
  EXPECT_EQ(language, client_.environment.at("LOCALE"));
  EXPECT_EQ("MS932", client_.environment.at("ENCODING"));
  EXPECT_EQ("\n", client_.environment.at("LINE_END"));
  EXPECT_EQ(cwd, client_.environment.at("CWD"));

  // RUNELANG outranks the file: the language is the part before "_", and the code page between "."
  // and "@" replaces the file's 932, this time with the prefix "Cp".
  ScopedEnv setRuneLang("RUNELANG", "de_DE.1252@euro");
  client_.buildEnvironment();
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ("de", client_.environment.at("LOCALE"));
  EXPECT_EQ("Cp1252", client_.environment.at("ENCODING"));
}

// A domain that is set but empty still gives the backslash, and a missing user leaves the part
// after it empty. The names of 300 characters would show any cut to a fixed length.
TEST(DefaultUserName, DomainBackslashUser) {
  struct Case {
    std::optional<std::string> user;
    std::string domain, expected;
  } cases[] = {
      {"alice", "CORP", "CORP\\alice"},
      {std::nullopt, "CORP", "CORP\\"},
      {"", "", "\\"},
      {std::string(300, 'u'), std::string(300, 'd'), std::string(300, 'd') + "\\" + std::string(300, 'u')},
  };
  for (const Case& c : cases) {
    ScopedEnv domain("USERDOMAIN", c.domain);
    ScopedEnv user("USERNAME", c.user);
    EXPECT_EQ(c.expected, CLIClient::defaultUserName());
  }
}

// Windows always sets USERDOMAIN; without it the rule stays the same there.
TEST(DefaultUserName, WithoutDomainAPosixLoginIsTheLoginName) {
  ScopedEnv domain("USERDOMAIN", std::nullopt);
  struct Case {
    std::optional<std::string> userName, user;
    std::string expected;
  };
  // USERNAME comes first, then USER, then the account the process runs under; an empty USERNAME
  // counts as missing.
  const std::vector<Case> posix = {
      {"ann", "bob", "ann"},
      {std::nullopt, "bob", "bob"},
      {"", "bob", "bob"},
      {std::nullopt, std::nullopt, platform::processAccountName()},
  };
  // USER plays no part here, and the missing domain leaves just the backslash in front.
  const std::vector<Case> windows = {
      {"ann", "bob", "\\ann"},
      {std::nullopt, "bob", "\\"},
      {std::nullopt, std::nullopt, "\\"},
  };
  for (const Case& c : platform::kWindowsHost ? windows : posix) {
    ScopedEnv userName("USERNAME", c.userName);
    ScopedEnv user("USER", c.user);
    EXPECT_EQ(c.expected, CLIClient::defaultUserName());
  }
  // If the account name were empty, the last POSIX row would compare two empty strings and prove
  // nothing.
  EXPECT_FALSE(platform::processAccountName().empty());
}

}  // namespace
}  // namespace rcmdclient
