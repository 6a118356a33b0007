/*
 * Builds the names of replacement files and reads the process id back out of them, accepting only
 * names that the builder could have produced.
 */
#include "platform/new_file_names.h"

namespace platform {
namespace {

constexpr std::string_view kSuffix = ".new";

// Process ids on either host fit in 32 bits.
constexpr unsigned long kLargestProcessId = 0xFFFFFFFFul;

}  // namespace

std::string newFileName(const std::string& path, unsigned long processId) {
  return path + "." + std::to_string(processId) + std::string(kSuffix);
}

std::optional<unsigned long> leftoverProcessId(std::string_view entry, std::string_view fileName) {
  // The length test comes first: it keeps the index in range and leaves at least one digit for
  // digits[0]. For "pid" it needs more than 3 + 1 + 4 = 8 characters, so "pid..new" is refused.
  if (entry.size() <= fileName.size() + 1 + kSuffix.size() || !entry.starts_with(fileName) ||
      entry[fileName.size()] != '.' || !entry.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const std::string_view digits =
      entry.substr(fileName.size() + 1, entry.size() - fileName.size() - 1 - kSuffix.size());
  // Only the names newFileName gives: no sign, no leading zero.
  if (digits.size() > 10 || digits[0] == '0') return std::nullopt;
  // Ten digits reach 9999999999, which overflows a 32-bit unsigned long, so the sum is wider and
  // the range is checked afterwards.
  unsigned long long id = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    id = id * 10 + static_cast<unsigned>(c - '0');
  }
  if (id == 0 || id > kLargestProcessId) return std::nullopt;
  return static_cast<unsigned long>(id);
}

}  // namespace platform
