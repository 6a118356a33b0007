/*
 * Finds an account's entry in password file text: hasEntryOf cuts the text at line feeds and
 * isEntryOf judges each piece, so both share one rule for names.
 */
#include "fixagent/password_entries.h"

#include "platform/reg_file.h"  // equalsIgnoringCase

namespace fixagent {

bool isEntryOf(std::string_view line, const std::string& name) {
  const size_t lineEnd = line.find('\n');
  if (lineEnd != std::string_view::npos) line = line.substr(0, lineEnd);
  const size_t colon = line.find(':');
  // A line without a colon is no entry, even if it equals name.
  return colon != std::string_view::npos && platform::equalsIgnoringCase(line.substr(0, colon), name);
}

bool hasEntryOf(std::string_view text, const std::string& name) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (isEntryOf(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), name)) {
      return true;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return false;
}

}  // namespace fixagent
