// The host-based trust files of the SSH server: the host equivalence file, which names
// the hosts whose users are trusted, and the known hosts file, which holds those hosts'
// public keys.
#include <optional>

#include "fixagent/cygwin_mounts.h"
#include "fixagent/ssh_repair.h"
#include "platform/windows_files.h"

namespace fixagent {
namespace {

constexpr const char* kLineBreak = "\r\n";

// Reads the file at path into *text without a final line break. Returns whether it
// existed; *readable is false when it exists but cannot be read.
bool readHostFile(const std::string& path, std::string* text, bool* readable) {
  const long status = platform::readWholeFile(path, text);
  *readable = status == platform::kErrorSuccess || status == platform::kErrorFileNotFound;
  if (status != platform::kErrorSuccess) {
    text->clear();
    return false;
  }
  if (text->ends_with(kLineBreak)) text->resize(text->size() - 2);
  return true;
}

// A name with white space in it is no host name: in the host files a blank ends the name,
// so its line would read as another host's (and an older key of that host would take
// this one's line away).
bool isHostName(const std::string& host) {
  return !host.empty() && host.find_first_of(" \t\r\n") == std::string::npos;
}

void appendLine(std::string* text, const std::string& line) {
  if (!text->empty()) *text += kLineBreak;
  *text += line;
}

// Returns where a line of text starts with prefix, or npos.
size_t lineStartingWith(const std::string& text, const std::string& prefix) {
  for (size_t pos = text.find(prefix); pos != std::string::npos; pos = text.find(prefix, pos + 1)) {
    if (pos == 0 || text[pos - 1] == '\n') return pos;
  }
  return std::string::npos;
}

// Removes the line at pos with its line break; the last line takes the break before it.
void removeLine(std::string* text, size_t pos) {
  const size_t lineBreak = text->find(kLineBreak, pos);
  if (lineBreak != std::string::npos) {
    text->erase(pos, lineBreak + 2 - pos);
    return;
  }
  text->resize(pos);
  if (text->ends_with(kLineBreak)) text->resize(text->size() - 2);
}

}  // namespace

void addEquivalentHosts(const std::vector<std::string>& hosts, RepairResults* results) {
  const std::optional<std::string> root = cygwinRoot();
  if (!root) return;
  const std::string file = *root + "\\etc\\shosts.equiv";
  std::string text;
  bool readable = false;
  const bool existed = readHostFile(file, &text, &readable);
  bool appended = false;
  for (const std::string& host : hosts) {
    if (!isHostName(host) || text.find(host) != std::string::npos) continue;
    appendLine(&text, host);
    appended = true;
  }
  if (!appended && existed) return;
  if (!readable || platform::replaceFileContent(file, text) != platform::kErrorSuccess) {
    if (appended) results->addResult(kHostEquivalenceNotWritten);
  }
}

void addKnownHosts(const std::vector<std::string>& hosts, const std::string& key, RepairResults* results) {
  if (key.empty()) return;
  const std::optional<std::string> root = cygwinRoot();
  if (!root) return;
  const std::string file = *root + "\\etc\\ssh_known_hosts";
  std::string text;
  bool readable = false;
  const bool existed = readHostFile(file, &text, &readable);
  bool changed = false;
  for (const std::string& host : hosts) {
    if (!isHostName(host)) continue;
    const std::string entry = host + " " + key;
    // Only a line that starts with the host is its line: the name inside another host's
    // line or key is no match.
    const size_t old = lineStartingWith(text, host + " ");
    if (old != std::string::npos && text.find(entry) != std::string::npos) continue;
    if (old != std::string::npos) removeLine(&text, old);  // an older key of the host
    appendLine(&text, entry);
    changed = true;
  }
  if (!changed && existed) return;
  if (!readable || platform::replaceFileContent(file, text) != platform::kErrorSuccess) {
    if (changed) results->addResult(kKnownHostsNotWritten);
  }
}

}  // namespace fixagent
