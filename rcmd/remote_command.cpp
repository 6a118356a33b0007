/*
 * Logs on, starts the command and follows it until the server reports it complete.
 * runRemoteCommand gets a token first, and pollCommand passes that token with every call of the
 * run. The session identifier ties the status calls together, and client->stdinOpen decides
 * whether a status call carries input.
 */
#include "rcmd/remote_command.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "rcmd/cli_client.h"
#include "rcmd/cli_client_invoke.h"
#include "rcmd/cli_client_logon.h"

namespace rcmdclient {
namespace {

// Runs the command to its end: invoke, then status calls paced by the server, forwarding
// standard input and writing each piece of output. Returns the command's exit code, or -1
// after a failed call.
int pollCommand(CLIClient* client, CLIClientInvoke* invoker, const std::string& token) {
  ClifResult result = invoker->invoke(token, client->username, client->environment, client->commandWords);
  std::string sessionId = result.sessionId;
  if (invoker->lastFault()) {
    std::printf("There was a problem invoking the command, %s\n", invoker->lastFault()->text.c_str());
    return -1;
  }
  // A command may already be complete in its first record; the loop is then skipped and this is
  // the only output written.
  writeOutput(result);
  client->stdinOpen = true;
  while (!result.complete) {
    if (client->stdinOpen) {
      // Taken in a statement of its own, so that the call below reads stdinOpen after
      // takeStandardInput has run; C++ does not fix the order in which arguments are evaluated.
      const std::string input = client->takeStandardInput();
      result = invoker->checkStatus(token, sessionId, client->environment, input, client->stdinOpen);
      if (invoker->lastFault()) {
        std::printf("Panic: Possibly lost connection to server\n%s\n", invoker->lastFault()->text.c_str());
        return -1;
      }
    } else {
      result = invoker->checkStatus(token, sessionId, client->environment, std::string(), false);
      if (invoker->lastFault()) {
        std::printf("Panic: Possibly lost connection to server\n");
        return -1;
      }
    }
    sessionId = result.sessionId;
    if (!result.complete) std::this_thread::sleep_for(std::chrono::milliseconds(result.pollPeriod));
    writeOutput(result);
  }
  return result.returnCode;
}

}  // namespace

int runRemoteCommand(CLIClient* client) {
  CLIClientLogon logon(client->logonServiceUrl, client->installDir());
  CLIClientInvoke invoker(client->commandServiceUrl, client->installDir());
  const std::string token = client->password.empty() ? logon.getLogonToken(client->username)
                                                      : logon.getLogonToken(client->username, client->password);
  // An empty token means the logon failed, so no command is started.
  if (token.empty()) {
    std::fputs(kConnectionProblemText, stdout);
    return -1;
  }
  return pollCommand(client, &invoker, token);
}

}  // namespace rcmdclient
