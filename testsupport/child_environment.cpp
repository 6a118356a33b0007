/*
 * Merges a run's changes into the process's own variables through a map keyed by the comparable
 * form of each name, so a later entry replaces an earlier one and the result comes out in key
 * order.
 */
#include "testsupport/child_environment.h"

#include <algorithm>
#include <cctype>

#include "platform/environment.h"

namespace testsupport {
namespace {

std::string folded(const std::string& name, bool ignoreCase) {
  std::string key = name;
  if (ignoreCase) {
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  }
  return key;
}

}  // namespace

std::vector<std::string> childEnvironment(const std::map<std::string, std::optional<std::string>>& changes,
                                          bool namesIgnoreCase) {
  // Keyed by the name as the host compares it; the entry keeps the name as written.
  std::map<std::string, std::string> merged;
  for (const std::string& entry : platform::environmentStrings()) {
    // The search starts at 1 so that a leading "=" stays in the name: "=C:=C:\dir" splits at index
    // 3, giving "=C:".
    const size_t eq = entry.find('=', 1);
    if (eq == std::string::npos) continue;
    merged[folded(entry.substr(0, eq), namesIgnoreCase)] = entry;
  }
  for (const auto& [name, value] : changes) {
    if (value) {
      merged[folded(name, namesIgnoreCase)] = name + "=" + *value;
    } else {
      // Unsetting a variable the process does not have changes nothing, since erase ignores an
      // absent key.
      merged.erase(folded(name, namesIgnoreCase));
    }
  }
  std::vector<std::string> result;
  for (auto& [key, entry] : merged) result.push_back(std::move(entry));
  return result;
}

}  // namespace testsupport
