#include "warden/heap_settings.h"

#include <cstdlib>
#include <cstring>

namespace {

// A settings line is read through a buffer of this size, terminator included.
constexpr int kLineBuffer = 1024;

void takeSetting(const char* line, const char* key, int* size) {
  if (std::strstr(line, key) == nullptr) return;
  const char* eq = std::strchr(line, '=');
  // Read as atoi does: leading blanks, a sign, digits; no digits give 0.
  if (eq != nullptr) *size = static_cast<int>(std::strtol(eq + 1, nullptr, 10));
}

}  // namespace

void readHeapSettings(std::FILE* file, HeapSizes* sizes) {
  char line[kLineBuffer];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    takeSetting(line, "JVMMAXHEAP", &sizes->max);
    takeSetting(line, "JVMMINHEAP", &sizes->min);
    takeSetting(line, "JVMNEWSPACE", &sizes->newSpace);
  }
}
