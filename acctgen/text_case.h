// Comparisons of names and paths as Windows makes them: blind to the case of the ASCII
// letters.
#ifndef QV_ACCTGEN_TEXT_CASE_H_
#define QV_ACCTGEN_TEXT_CASE_H_

#include <string_view>

namespace acctgen {

// Returns whether text begins with prefix, ignoring the case of ASCII letters.
inline bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// Returns whether a and b are equal, ignoring the case of ASCII letters.
inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && startsWithIgnoringCase(a, b);
}

}  // namespace acctgen

#endif  // QV_ACCTGEN_TEXT_CASE_H_
