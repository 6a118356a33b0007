/*
 * Gathers everything one remote command needs, then hands the filled object to runRemoteCommand.
 * The command line comes first, since it fixes the install directory from which configPath is
 * built and collects the overrides that buildEnvironment merges. Values given as options win: the
 * host and user name are looked up only while still empty. The configuration file is read afresh
 * by each step that needs it, and only readServiceUrls treats a failed read as fatal.
 */
#include "rcmd/cli_client.h"

#include <clocale>
#include <cstdlib>
#include <optional>

#include "platform/environment.h"
#include "platform/host_name.h"
#include "platform/paths.h"
#include "rcmd/config_file.h"
#include "rcmd/install_directory.h"
#include "rcmd/remote_command.h"
#include "rcmd/stdin_reader.h"

namespace rcmdclient {

namespace {

// Sets the C library's character locale from the user's settings, as the rest of the
// process should see it, and returns its name (English_United States.1252, en_US.UTF-8).
// A user setting the host does not know leaves the C locale in force.
std::string userCharacterLocale() {
  // Only the character category changes, so number formatting and the like stay as they were for
  // the process.
  std::setlocale(LC_CTYPE, "");
  // A null locale only queries, so a name is available even when the call above failed and changed
  // nothing.
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  return name != nullptr ? name : "C";
}

// An unset variable becomes empty text, because a std::string must not be built from a null
// pointer.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

CLIClient::CLIClient(std::FILE* console) : console_(console) {}

int CLIClient::run(int argc, const char* const* argv) {
  if (parseOptions(argc, argv) != 0) return 1;
  // An unreadable configuration file is survived here with the local host's name, but the same
  // failure in the next step ends the run.
  if (cmsHost.empty()) readServerHost();
  if (const int error = readServiceUrls(); error != 0) return error;
  if (environment.empty()) buildEnvironment();
  if (username.empty()) username = defaultUserName();
  return runRemoteCommand(this);
}

// On failure *value keeps what it held. The index is not moved here: the caller skips the value
// only after success, so in "--user --cms box" the user name is an error while --cms still takes
// box.
bool CLIClient::takeValue(int argc, const char* const* argv, int i, std::string* value) const {
  if (i + 1 >= argc || argv[i + 1] == nullptr) return false;
  const char* next = argv[i + 1];
  if (next[0] == '\0') {
    std::fputs("Error: no arg specified, but expected\n", console_);
    return false;
  }
  // Most likely the next option, the value having been forgotten; it is scanned as such.
  if (next[0] == '-') return false;
  *value = next;
  return true;
}

unsigned CLIClient::parseOptions(int argc, const char* const* argv) {
  environment.clear();
  envOverrides.clear();
  unsigned errors = 0;
  // Argument 0 is always the program's path, whatever it reads like.
  const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  // Needed before any configPath call, which appends the file name to this directory without
  // adding a separator.
  installDir_ = installDirectory(program);
  if (argc > 0 && argv[0] != nullptr) commandWords.push_back(commandName(program));
  // Options are recognized anywhere, even after command words: "ls --user bob -l" leaves ls and -l
  // for the command. A repeated --user, --password or --cms overwrites the earlier value, whereas
  // the first --env for a name stays.
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    const std::string arg = argv[i];
    // Matters for --cms and --env only; a trailing --password or --username is an error instead.
    const bool hasNext = i + 1 < argc;
    std::string value;
    if (arg == "--password" || arg == "--pass") {
      if (takeValue(argc, argv, i, &password)) {
        ++i;
      } else {
        errors |= kPasswordOptionError;
      }
    } else if (arg == "--username" || arg == "--user") {
      if (takeValue(argc, argv, i, &username)) {
        ++i;
      } else {
        errors |= kUsernameOptionError;
      }
    } else if (arg == "--cms" && hasNext) {
      if (takeValue(argc, argv, i, &cmsHost)) {
        ++i;
      } else {
        errors |= kCmsOptionError;
      }
    } else if (arg == "--env" && hasNext) {
      if (takeValue(argc, argv, i, &value)) {
        addEnvOverride(value);
        ++i;
      } else {
        errors |= kEnvOptionError;
      }
    } else {
      // Everything else, a trailing "--cms" or "--env" included, belongs to the command.
      commandWords.push_back(arg);
    }
  }
  // Reported once after the scan, so one run names every kind of option that failed.
  if (errors != 0) reportParseErrors(errors);
  return errors;
}

void CLIClient::reportParseErrors(unsigned errors) const {
  std::fputs("Parse error. The following options caused trouble: \n", console_);
  if (errors & kPasswordOptionError) std::fputs("The password argument was incorrectly specified.\n", console_);
  if (errors & kUsernameOptionError) std::fputs("The username argument was incorrectly specified.\n", console_);
  if (errors & kCmsOptionError) std::fputs("The cms argument was incorrectly specified.\n", console_);
  if (errors & kEnvOptionError) {
    std::fputs("The environment argument(s) was incorrectly specified.\n", console_);
  }
}

void CLIClient::readServerHost() {
  std::vector<std::string> words;
  // A readable file settles the question even without a host entry: cmsHost then stays as it was
  // and the local host is not asked.
  if (readConfigWords(configPath(), &words) == 0) {
    if (std::optional<std::string> host = serverHostEntry(words)) cmsHost = *host;
    return;
  }
  std::fputs("Unable to open config file; using local machine instead...\n", console_);
  platform::HostNameError error;
  if (std::optional<std::string> host = platform::localHostName(&error)) {
    cmsHost = *host;
    return;
  }
  // Reported, not fatal: the endpoints come from the configuration file, not the host.
  switch (error.failure) {
    case platform::HostNameFailure::kStartup:
      std::fprintf(console_, "Initializing SocketCode failed with error: '%d'\n", error.code);
      break;
    case platform::HostNameFailure::kLookup:
      std::fprintf(console_, "Looking up host failed with error: '%d'\n", error.code);
      break;
    case platform::HostNameFailure::kNoMemory:
      std::fputs("Could not locate enough memory.\n", console_);
      break;
  }
}

int CLIClient::readServiceUrls() {
  std::vector<std::string> words;
  if (const int error = readConfigWords(configPath(), &words); error != 0) {
    std::fputs("Could not read the URL's to logon to server and invoke commands\n", console_);
    return error;
  }
  const ServiceUrls urls = serviceUrls(words);
  logonServiceUrl = urls.logon;
  commandServiceUrl = urls.command;
  return 0;
}

void CLIClient::buildEnvironment() {
  EnvironmentInputs inputs;
  inputs.processVariables = platform::environmentStrings();
  inputs.localeName = userCharacterLocale();
  std::vector<std::string> words;
  // The working directory is passed on only together with the configuration words; if the file
  // cannot be read, both inputs keep their initial state.
  if (readConfigWords(configPath(), &words) == 0) {
    inputs.configWords = std::move(words);
    inputs.currentDirectory = platform::currentDirectory();
  }
  inputs.overrides = envOverrides;
  // A variable set to empty text is still assigned; only an unset one leaves the input untouched.
  if (const char* runeLang = std::getenv("RUNELANG")) inputs.runeLang = runeLang;
  environment = composeEnvironment(inputs);
}

void CLIClient::addEnvOverride(const std::string& text) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos) {
    // Only the first "=" separates, so "A=b=c" stores b=c under A, and plain "A" stores A under A.
    // emplace leaves an existing entry alone, which makes the first text win.
    envOverrides.emplace(text, text);
  } else {
    envOverrides.emplace(text.substr(0, eq), text.substr(eq + 1));
  }
}

std::string CLIClient::defaultUserName() {
  // A POSIX login sets no domain: its user logs on by the login name alone.
  if (!platform::kWindowsHost && std::getenv("USERDOMAIN") == nullptr) {
    // An empty variable is passed over like an unset one, so USER can still supply the name.
    for (const char* name : {"USERNAME", "USER"}) {
      if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
    }
    return platform::processAccountName();
  }
  // CORP and ann give CORP\ann. The backslash is there even when a part is empty, as with a
  // USERDOMAIN set to nothing.
  return variable("USERDOMAIN") + "\\" + variable("USERNAME");
}

std::string CLIClient::takeStandardInput() {
  StandardInputTake take = takeStandardInputBytes();
  // The flag is only ever cleared here, and the last bytes may arrive in the same call, so callers
  // must use the returned text before acting on the flag.
  if (take.ended) stdinOpen = false;
  // The explicit move is needed because a member of a local object is not moved from automatically
  // on return.
  return std::move(take.bytes);
}

std::string CLIClient::configPath() const { return installDir_ + kConfigFileName; }

}  // namespace rcmdclient
