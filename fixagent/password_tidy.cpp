// The password file tidy-up: one entry per account, with the home directory of the
// account's profile folder. Each line of the file is read by itself: its name is the text
// before that line's first ":", its home the text after ":/home/" on that same line.
#include <memory>
#include <optional>
#include <vector>

#include "fixagent/cygwin_mounts.h"
#include "fixagent/password_entries.h"
#include "fixagent/ssh_repair.h"
#include "platform/accounts.h"
#include "platform/reg_file.h"  // equalsIgnoringCase
#include "platform/registry.h"
#include "platform/windows_files.h"

namespace fixagent {
namespace {

constexpr const char* kProfileListKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\";
constexpr const char* kHomePrefix = ":/home/";

// Splits text into its lines, each with its line feed.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && platform::equalsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

// Returns the folder of name's profile that its home should carry: the last part of the
// profile path ("bob.SALES" of "C:\Documents and Settings\bob.SALES"), or nothing when the
// profile folder is named as the account or cannot be found.
std::optional<std::string> profileFolder(const std::string& name) {
  platform::Sid sid;
  std::string domain;
  if (platform::lookupAccountName(name, &sid, &domain) != platform::kErrorSuccess) return std::nullopt;
  std::unique_ptr<platform::RegistryKey> key;
  platform::RegistryValue value;
  if (platform::RegistryKey::open(platform::RegistryRoot::kLocalMachine, kProfileListKey + platform::sidToText(sid),
                                  platform::kKeyQueryValue, &key) != platform::kErrorSuccess ||
      key->queryValue("ProfileImagePath", &value) != platform::kErrorSuccess) {
    return std::nullopt;
  }
  // As stored: an unexpanded %SystemDrive% ends in the same folder as the expanded path.
  const std::string path = platform::registryText(value);
  if (endsWithIgnoringCase(path, "\\" + name)) return std::nullopt;
  // The last part, not all after the second backslash: for the usual
  // drive\Documents and Settings\folder they are one, and a profile kept deeper (inside
  // Cygwin's home, say) must not put backslashes into a Cygwin path.
  const size_t last = path.rfind('\\');
  if (last == std::string::npos || last + 1 == path.size()) return std::nullopt;
  return path.substr(last + 1);
}

// Gives the entry line the home directory folder under /home. Returns whether it changed.
bool correctHome(std::string* line, const std::string& folder) {
  const size_t prefix = line->find(kHomePrefix);
  if (prefix == std::string::npos) return false;
  const size_t start = prefix + std::char_traits<char>::length(kHomePrefix);
  const size_t end = line->find(':', start);
  if (end == std::string::npos || platform::equalsIgnoringCase(line->substr(start, end - start), folder)) return false;
  line->replace(start, end - start, folder);
  return true;
}

}  // namespace

bool tidyPasswordFile(const std::string& name, RepairResults* results) {
  const std::optional<std::string> root = cygwinRoot();
  std::string text;
  if (!root || platform::readWholeFile(*root + "\\etc\\passwd", &text) != platform::kErrorSuccess) return false;

  std::vector<std::string> lines = linesOf(text);
  std::vector<size_t> entries;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (isEntryOf(lines[i], name)) entries.push_back(i);
  }
  const bool duplicatesRemoved = entries.size() >= 2;
  if (duplicatesRemoved) {
    // The last entry is the one written last: the others go.
    for (size_t i = entries.size() - 1; i-- > 0;) lines.erase(lines.begin() + static_cast<long>(entries[i]));
    entries.assign(1, entries.back() - (entries.size() - 1));
  }
  bool homeCorrected = false;
  if (!entries.empty()) {
    if (const std::optional<std::string> folder = profileFolder(name)) {
      homeCorrected = correctHome(&lines[entries.front()], *folder);
    }
  }
  if (!duplicatesRemoved && !homeCorrected) return false;
  std::string tidied;
  for (const std::string& line : lines) tidied += line;
  // Removed only once the file says so: a file that cannot be written keeps its entries.
  if (platform::replaceFileContent(*root + "\\etc\\passwd", tidied) != platform::kErrorSuccess) return false;
  if (duplicatesRemoved) results->addResult(kDuplicatePasswordEntriesRemoved);
  return true;
}

}  // namespace fixagent
