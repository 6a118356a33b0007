#include "testsupport/program_runner.h"

namespace testsupport {

std::string programDirectory() { return QV_PROGRAM_DIR; }

std::string consoleText(const std::string& text) {
#ifdef _WIN32
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
#else
  return text;
#endif
}

}  // namespace testsupport
