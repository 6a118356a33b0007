// A child for the program runner's own tests, the same on every host: "echo" writes
// "a", a NUL and "b" on standard output, then QV_X on standard error, then copies standard
// input to standard output and exits with 3; "hang" waits longer than any test.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // Bytes, not text: no CR added before a line feed.
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
#endif
  if (argc == 2 && std::strcmp(argv[1], "hang") == 0) {
    std::this_thread::sleep_for(std::chrono::minutes(5));
    return 0;
  }
  if (argc != 2 || std::strcmp(argv[1], "echo") != 0) return 2;
  std::fwrite("a\0b", 1, 3, stdout);
  const char* x = std::getenv("QV_X");
  std::fputs(x != nullptr ? x : "", stderr);
  int c;
  while ((c = std::getchar()) != EOF) std::putchar(c);
  return 3;
}
