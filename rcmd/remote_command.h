// Logging on and running the command on the server: the part of the client's run that
// talks to the server.
#ifndef QV_RCMD_REMOTE_COMMAND_H_
#define QV_RCMD_REMOTE_COMMAND_H_

namespace rcmdclient {

class CLIClient;

// Logs on with the client's user name and password, runs its command words on the server
// with its environment, forwards standard input, writes the command's output, and returns
// the command's exit code, or -1 when logon, invocation or the connection failed.
int runRemoteCommand(CLIClient* client);

}  // namespace rcmdclient

#endif  // QV_RCMD_REMOTE_COMMAND_H_
