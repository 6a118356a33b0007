// rcmdclient: runs one command of the management server as if it were a local program.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/standard_descriptors.h"
#include "rcmd/cli_client.h"

int main(int argc, char** argv) {
  // First of all: with standard input closed the first socket would take descriptor 0, and
  // the standard-input reader would read the server's answer from it.
  platform::openClosedStandardDescriptors();
#ifdef SIGPIPE
  // A server that closes a TLS connection early must fail the call, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  int code = -1;
  try {
    rcmdclient::CLIClient client;
    code = client.run(argc, argv);
  } catch (const std::exception& failure) {
    // Nothing expected throws; whatever does ends the command as a failed call does, in one
    // line, and never as a crash.
    std::printf("The client stopped on an unexpected failure: %s\n", failure.what());
  } catch (...) {
    std::printf("The client stopped on an unexpected failure.\n");
  }
  // Ends at once: the standard-input reader may still be blocked in its read, and must not
  // see the process's objects torn down under it. Only the console output must not be lost.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}
