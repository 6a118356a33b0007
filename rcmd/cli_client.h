// The remote command client's application object.
//
// One CLIClient per process turns the command line, the configuration file
// CLIClientConfig.cfg and the process environment into what the server needs to run one
// command: the service endpoints, the user and password, the command words (the name the
// client was installed under, then its arguments) and the environment table. run() does
// the whole job in a fixed order and hands over to runRemoteCommand (remote_command.h) for
// the logon and the command itself:
//
//   parseOptions   the client's own options; any error ends the run with 1
//   readServerHost the server host, when "--cms" did not name it
//   readServiceUrls the endpoints; a configuration file that cannot be read ends the run
//                  with the host's error code
//   buildEnvironment, defaultUserName
//
// Messages go to the console stream given at construction (standard output for the
// program). The password is never printed. The object is used from the main thread only;
// takeStandardInput leaves the reading itself to a background thread (stdin_reader.h).
#ifndef QV_RCMD_CLI_CLIENT_H_
#define QV_RCMD_CLI_CLIENT_H_

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "rcmd/environment_table.h"

namespace rcmdclient {

// Error bits of parseOptions, one per option that was given without a proper value.
inline constexpr unsigned kPasswordOptionError = 1;
inline constexpr unsigned kUsernameOptionError = 2;
inline constexpr unsigned kCmsOptionError = 4;
inline constexpr unsigned kEnvOptionError = 8;

class CLIClient {
 public:
  // Messages go to console.
  explicit CLIClient(std::FILE* console = stdout);
  CLIClient(const CLIClient&) = delete;
  CLIClient& operator=(const CLIClient&) = delete;

  // Runs the whole client for the command line argv[0..argc-1] and returns the process's
  // exit code: 1 for option errors, the host's error code when the configuration file
  // cannot be read, else what runRemoteCommand returns.
  int run(int argc, const char* const* argv);

  // Empties environment and envOverrides, then takes the client's options and the command
  // words from the command line; argv[0] also sets installDir(). Scans to the end even
  // after an error, keeping the values already taken. Returns the error bits (0: none),
  // reported on the console when there are any.
  unsigned parseOptions(int argc, const char* const* argv);

  // Prints the parse-error report for the error bits.
  void reportParseErrors(unsigned errors) const;

  // Sets cmsHost from the configuration file's server-host entry; when the file cannot
  // be read, says so and takes the local host's name instead.
  void readServerHost();

  // Sets the two service endpoints from the configuration file. Returns 0, or the host's
  // error code when the file cannot be read (after saying so on the console).
  int readServiceUrls();

  // Builds environment from the process environment, the user's locale, the working
  // directory and configuration file, envOverrides and "RUNELANG" (environment_table.h).
  void buildEnvironment();

  // Records one "--env" text NAME=value (a text without "=" is both name and value); the
  // first text for a name wins.
  void addEnvOverride(const std::string& text);

  // Returns the user name to log on with when none was given: the "USERDOMAIN" and
  // "USERNAME" variables joined by a backslash, an unset variable counting as empty. On a
  // POSIX host without "USERDOMAIN", the login name alone: "USERNAME", else "USER", else
  // the account the process runs as.
  static std::string defaultUserName();

  // Returns the bytes read from standard input since the previous call (possibly none),
  // starting the reader on the first call; clears stdinOpen once the input has ended and
  // every byte of it has been returned.
  std::string takeStandardInput();

  // The directory of the client's files (configuration, TLS files), ending in a separator.
  const std::string& installDir() const { return installDir_; }

  // Returns installDir() + the configuration file's name.
  std::string configPath() const;

  // From "--password" or "--pass"; empty when none was given. Never printed.
  std::string password;
  // From "--username" or "--user", else defaultUserName().
  std::string username;
  // The server's host: from "--cms", else the configuration file, else the local host.
  std::string cmsHost;
  // Endpoint of the logon service ("qvpimainurl").
  std::string logonServiceUrl;
  // Endpoint of the command service ("clifserviceurl").
  std::string commandServiceUrl;
  // The environment sent with every command.
  EnvironmentTable environment;
  // The "--env" pairs.
  std::map<std::string, std::string> envOverrides;
  // The command's name followed by its arguments.
  std::vector<std::string> commandWords;
  // Standard input has not ended; set by the polling when it starts to forward input.
  bool stdinOpen = false;

 private:
  // Takes argv[i + 1] into *value when it is a proper value, reporting an empty one;
  // returns whether it did.
  bool takeValue(int argc, const char* const* argv, int i, std::string* value) const;

  std::FILE* console_;
  std::string installDir_;
};

}  // namespace rcmdclient

#endif  // QV_RCMD_CLI_CLIENT_H_
