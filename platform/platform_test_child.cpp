// The child program of the process tests on Windows, where a test cannot write a script to
// run: what it does comes from the environment it inherits, so that its arguments are only
// recorded. QV_CHILD_RECORD names a file that gets "$0" and then each argument in brackets,
// one to a line; QV_CHILD_OUTPUTS one that gets what its output handles are;
// QV_CHILD_SLEEP is a pause in milliseconds; QV_CHILD_EXIT the exit code.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (const char* record = std::getenv("QV_CHILD_RECORD")) {
    std::FILE* file = std::fopen(record, "wb");
    if (file == nullptr) return 120;
    for (int i = 0; i < argc; ++i) std::fprintf(file, i == 0 ? "%s\n" : "[%s]\n", argv[i]);
    if (std::fclose(file) != 0) return 121;
  }
  // QV_CHILD_OUTPUTS names a file that gets the types of the standard output and error
  // handles the child was given (GetFileType: 2 a character device such as NUL, 3 a pipe).
  if (const char* outputs = std::getenv("QV_CHILD_OUTPUTS")) {
    std::FILE* file = std::fopen(outputs, "wb");
    if (file == nullptr) return 122;
    std::fprintf(file, "%lu %lu", GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)),
                 GetFileType(GetStdHandle(STD_ERROR_HANDLE)));
    if (std::fclose(file) != 0) return 123;
  }
  if (const char* sleep = std::getenv("QV_CHILD_SLEEP")) Sleep(static_cast<DWORD>(std::strtoul(sleep, nullptr, 10)));
  const char* exitCode = std::getenv("QV_CHILD_EXIT");
  ExitProcess(exitCode == nullptr ? 0 : static_cast<UINT>(std::strtoul(exitCode, nullptr, 10)));
}
