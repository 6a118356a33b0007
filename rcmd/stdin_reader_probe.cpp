// Test helper: forwards its standard input to its standard output through the client's
// standard-input reader, the way the polling takes it, and exits 0 once the reader has
// reported the end of input. What it took is written as two hexadecimal digits a byte, so
// that no host's text mode changes it on the way out: what the test sees is what the reader
// read.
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
  for (const char c : all) std::fprintf(stdout, "%02x", static_cast<unsigned char>(c));
  std::fflush(stdout);
  std::_Exit(0);
}
