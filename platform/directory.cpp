// Wildcard matching, the same on every host but for letter case: Windows' directory
// search matches names in any case, as its file systems treat them.
#include "platform/directory.h"

#include "platform/paths.h"

namespace platform {
namespace {

char foldedForHost(char c) {
  if (kWindowsHost && c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

}  // namespace

bool matchesWildcard(const std::string& name, const std::string& pattern) {
  // Iterative match with backtracking to the last "*": linear in practice, never recursive.
  size_t n = 0, p = 0;
  size_t starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || foldedForHost(pattern[p]) == foldedForHost(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace platform
