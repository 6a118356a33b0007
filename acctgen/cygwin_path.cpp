/*
 * Replaces a leading drive letter and colon first, then copies the remaining characters one for
 * one, turning backslashes into slashes.
 */
#include "acctgen/cygwin_path.h"

namespace acctgen {

std::string cygwinPathOf(const std::string& windowsPath) {
  std::string result;
  size_t start = 0;
  const bool letter = !windowsPath.empty() && ((windowsPath[0] >= 'a' && windowsPath[0] <= 'z') ||
                                                (windowsPath[0] >= 'A' && windowsPath[0] <= 'Z'));
  if (letter && windowsPath.size() > 1 && windowsPath[1] == ':') {
    result = "/cygdrive/";
    result += windowsPath[0];
    // Steps past the letter and colon, so "C:\x" goes on at its backslash.
    start = 2;
  }
  for (size_t i = start; i < windowsPath.size(); ++i) result += windowsPath[i] == '\\' ? '/' : windowsPath[i];
  return result;
}

}  // namespace acctgen
