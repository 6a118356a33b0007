// rcmdclient: runs one command of the management server as if it were a local program.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "rcmd/cli_client.h"

int main(int argc, char** argv) {
#ifdef SIGPIPE
  // A server that closes a TLS connection early must fail the call, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  rcmdclient::CLIClient client;
  const int code = client.run(argc, argv);
  // Ends at once: the standard-input reader may still be blocked in its read, and must not
  // see the process's objects torn down under it. Only the console output must not be lost.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}
