#include "platform/expand_environment.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/environment.h"
#include "platform/reg_file.h"

namespace platform {
namespace {

// The value of the variable name: the one of that exact spelling if the environment has
// it, else the first whose name differs only in letter case.
std::optional<std::string> variable(const std::string& name) {
  if (const char* exact = std::getenv(name.c_str())) return std::string(exact);
  for (const std::string& entry : environmentStrings()) {
    const size_t eq = entry.find('=');
    if (eq != std::string::npos && equalsIgnoringCase(entry.substr(0, eq), name)) return entry.substr(eq + 1);
  }
  return std::nullopt;
}

}  // namespace

std::string expandEnvironmentReferences(const std::string& text) {
  std::string result;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find('%', pos);
    const size_t close = open == std::string::npos ? std::string::npos : text.find('%', open + 1);
    if (close == std::string::npos) {
      result.append(text, pos, std::string::npos);
      break;
    }
    result.append(text, pos, open - pos);
    const std::string name = text.substr(open + 1, close - open - 1);
    std::optional<std::string> value;
    if (!name.empty()) value = variable(name);
    // An unknown reference is kept whole, both signs included, and the scan goes on after it.
    result += value ? *value : text.substr(open, close - open + 1);
    pos = close + 1;
  }
  return result;
}

}  // namespace platform
