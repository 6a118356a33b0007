/*
 * Rebuilds a password file in memory from its backup and then swaps the content in. The copy must
 * come before the read, since the text is built from the backup and not from the file itself.
 */
#include "acctgen/password_file.h"

#include <string_view>

#include "acctgen/text_case.h"
#include "platform/windows_files.h"

namespace acctgen {

std::string passwordFileWithEntry(const std::string& old, const std::string& name, const std::string& entry) {
  std::string result;
  size_t start = 0;
  while (start < old.size()) {
    size_t end = old.find('\n', start);
    end = end == std::string::npos ? old.size() : end + 1;
    const std::string_view line(old.data() + start, end - start);
    // Advanced before the skip below, which would otherwise loop on the same line.
    start = end;
    const size_t colon = line.find(':');
    // A line without a colon is no entry (blank lines included), and the user's old
    // entry makes way for the new one.
    if (colon == std::string_view::npos || equalsIgnoringCase(line.substr(0, colon), name)) continue;
    result += line;
  }
  return result + entry;
}

bool writeEntryToPasswordFile(const std::string& path, const std::string& name, const std::string& entry) {
  const std::string backup = path + kBackupSuffix;
  const long copied = platform::copyFile(path, backup);
  // A missing file may still have a backup from an earlier run; after another failure the backup
  // could be out of date.
  if (copied != platform::kErrorSuccess && copied != platform::kErrorFileNotFound) return false;
  std::string old;
  if (platform::readWholeFile(backup, &old) != platform::kErrorSuccess) return false;
  return platform::replaceFileContent(path, passwordFileWithEntry(old, name, entry)) == platform::kErrorSuccess;
}

}  // namespace acctgen
