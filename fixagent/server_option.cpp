// The server option: a keyword and its value as an active line of the SSH server's
// configuration, sshd_config.
#include <optional>

#include "fixagent/cygwin_mounts.h"
#include "fixagent/ssh_repair.h"
#include "fixagent/text_lines.h"
#include "platform/windows_files.h"

namespace fixagent {

namespace {

// Where an occurrence at pos starts its line as an option: the line's start when only "#"
// signs and blanks stand before it there, else nothing (the word inside other text, such
// as a comment sentence, is no option line).
std::optional<size_t> optionLineStart(const std::string& text, size_t pos) {
  const size_t lineStart = text.rfind('\n', pos == 0 ? 0 : pos - 1);
  const size_t first = lineStart == std::string::npos || pos == 0 ? 0 : lineStart + 1;
  if (text.find_first_not_of("# \t", first) < pos) return std::nullopt;
  return first;
}

// Returns the first occurrence of word that starts an option line, commented out or not;
// with activeOnly, the first one not commented out.
std::optional<size_t> findOptionLine(const std::string& text, const std::string& word, bool activeOnly, size_t* at) {
  for (size_t pos = text.find(word); pos != std::string::npos; pos = text.find(word, pos + 1)) {
    const std::optional<size_t> start = optionLineStart(text, pos);
    if (!start) continue;
    if (activeOnly && text.find('#', *start) < pos) continue;
    *at = pos;
    return start;
  }
  return std::nullopt;
}

}  // namespace

bool setServerOption(const std::string& keyword, const std::string& value, RepairResults* results) {
  const std::string wanted = keyword + " " + value;
  const std::optional<std::string> root = cygwinRoot();
  const std::string file = root.value_or("") + "\\etc\\sshd_config";
  std::string text;
  if (!root || platform::readWholeFile(file, &text) != platform::kErrorSuccess) {
    results->addResult(kSshConfigurationNotWritten);
    return false;
  }
  size_t at = 0;
  if (findOptionLine(text, wanted, true, &at)) return true;

  // The option's line, commented out or not, becomes the wanted line: every "#" before the
  // keyword goes, so that a line reported as set is active.
  const std::optional<size_t> start = findOptionLine(text, keyword, false, &at);
  if (!start) return false;
  // The line keeps its own line end; a last line without one stays without one.
  const TextLine line = lineAt(text, at);
  text.replace(*start, line.end - *start, wanted);
  if (platform::replaceFileContent(file, text) != platform::kErrorSuccess) {
    results->addResult(kSshConfigurationNotWritten);
    return false;
  }
  return true;
}

}  // namespace fixagent
