// A stand-in for a system program (net, chmod) in tests, the same on every host: it appends
// its arguments, one a line, to the file beside it named like it with ".log" for its
// ".exe" suffix (net.exe and net both record into net.log), and ends with the exit code
// that the file named so with ".exit" holds (0 without one). A test copies it to the name
// and place of the program it stands in for.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "platform/paths.h"

int main(int argc, char** argv) {
  std::optional<std::string> self = platform::ownExecutablePath();
  if (!self) return 120;
  std::string base = *self;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".exe") == 0) base.resize(base.size() - 4);
  {
    std::ofstream log(base + ".log", std::ios::binary | std::ios::app);
    for (int i = 1; i < argc; ++i) log << argv[i] << '\n';
    if (!log) return 121;
  }
  int exitCode = 0;
  std::ifstream exitFile(base + ".exit");
  if (exitFile) exitFile >> exitCode;
  return exitCode;
}
