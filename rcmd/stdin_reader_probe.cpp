// Test helper: forwards its standard input to its standard output through the client's
// standard-input reader, the way the polling takes it, and exits 0 once the reader has
// reported the end of input.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "rcmd/cli_client.h"

int main() {
  rcmdclient::CLIClient client;
  client.stdinOpen = true;
  std::string all;
  while (client.stdinOpen) {
    all += client.takeStandardInput();
    if (client.stdinOpen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::fwrite(all.data(), 1, all.size(), stdout);
  std::fflush(stdout);
  std::_Exit(0);
}
