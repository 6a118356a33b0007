// Test helper for standard_descriptors_test: started with some of its standard streams
// closed, it opens them on the null device (unless its first argument is "unguarded"),
// then opens the file named by its second argument, as a program opens its own files, and
// writes into it which descriptor the file took and what became of a read of standard
// input and of a write to each output descriptor. It writes "out" and "err" on the two.
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "platform/standard_descriptors.h"

namespace {

// "ok" when text reached descriptor fd.
const char* written(int fd, const char* text) {
  const int size = static_cast<int>(std::strlen(text));
  return write(fd, text, size) == size ? "ok" : "failed";
}

// What reading descriptor 0 to its end gave, quoted, or "failed".
std::string input() {
  std::string bytes;
  char buffer[256];
  int got;
  while ((got = static_cast<int>(read(0, buffer, sizeof buffer))) > 0) bytes.append(buffer, got);
  return got < 0 ? "failed" : "'" + bytes + "'";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  if (std::strcmp(argv[1], "unguarded") != 0) platform::openClosedStandardDescriptors();
  std::FILE* file = std::fopen(argv[2], "w");
  if (file == nullptr) return 3;
  const std::string in = input();
  const char* out = written(1, "out");
  const char* err = written(2, "err");
  std::fprintf(file, "descriptor %d\ninput %s\nout %s\nerr %s\n", fileno(file), in.c_str(), out, err);
#ifdef _WIN32
  // The standard handles, which the virtual machine's streams and child programs take.
  const DWORD handles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  std::fputs("handles", file);
  for (DWORD handle : handles) {
    std::fputs(GetFileType(GetStdHandle(handle)) != FILE_TYPE_UNKNOWN ? " ok" : " failed", file);
  }
  std::fputs("\n", file);
#endif
  return std::fclose(file) == 0 ? 0 : 4;
}
