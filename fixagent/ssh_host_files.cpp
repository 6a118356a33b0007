// The host-based trust files of the SSH server: the host equivalence file, which names
// the hosts whose users are trusted, and the known hosts file, which holds those hosts'
// public keys.
#include <optional>
#include <string_view>

#include "fixagent/cygwin_mounts.h"
#include "fixagent/ssh_repair.h"
#include "fixagent/text_lines.h"
#include "platform/reg_file.h"  // equalsIgnoringCase
#include "platform/windows_files.h"

namespace fixagent {
namespace {

// A host file as it was read: its text whole, the line end its lines take, and whether it
// ends with a line end. Lines appended to it take that line end and keep that ending, so
// a file that was written without a final line break stays so.
struct HostFile {
  std::string text;
  std::string lineEnd;
  bool finalLineEnd = false;
};

// Reads the file at path into *file. Returns whether it existed; *readable is false when it
// exists but cannot be read.
bool readHostFile(const std::string& path, HostFile* file, bool* readable) {
  const long status = platform::readWholeFile(path, &file->text);
  *readable = status == platform::kErrorSuccess || status == platform::kErrorFileNotFound;
  if (status != platform::kErrorSuccess) file->text.clear();
  file->lineEnd = lineEndOf(file->text);
  file->finalLineEnd = endsWithLineEnd(file->text);
  return status == platform::kErrorSuccess;
}

void appendHostLine(HostFile* file, std::string_view line) {
  appendLine(&file->text, line, file->lineEnd, file->finalLineEnd);
}

// A name with white space in it is no host name: in the host files a blank ends the name,
// so its line would read as another host's (and an older key of that host would take
// this one's line away).
bool isHostName(const std::string& host) {
  return !host.empty() && host.find_first_of(" \t\r\n") == std::string::npos;
}

std::string_view textOf(std::string_view text, const TextLine& line) {
  return text.substr(line.start, line.end - line.start);
}

// Whether a line of text, without its line end and the white space around it, is host.
// Host names are compared without regard to case; a longer name that holds host is another
// host. A carriage return alone at the end of the file's last line becomes a line end's
// first half once a line is appended, so it counts as white space too.
bool namesHost(std::string_view text, const std::string& host) {
  for (size_t pos = 0; pos < text.size();) {
    const TextLine line = lineAt(text, pos);
    if (platform::equalsIgnoringCase(withoutWhiteSpace(textOf(text, line)), host)) return true;
    pos = line.next;
  }
  return false;
}

// Whether line is a known host line of host: the host's name, then a blank.
bool isLineOfHost(std::string_view line, const std::string& host) {
  return line.size() > host.size() && platform::equalsIgnoringCase(line.substr(0, host.size()), host) &&
         (line[host.size()] == ' ' || line[host.size()] == '\t');
}

// Whether the text at pos, a line of host, is host's entry with key: the key after one
// space, and then the line's end. A key of several lines is compared whole.
bool holdsEntry(std::string_view text, size_t pos, const std::string& host, std::string_view key) {
  const size_t keyStart = pos + host.size() + 1;
  if (text[pos + host.size()] != ' ' || text.compare(keyStart, key.size(), key) != 0) return false;
  const size_t keyEnd = keyStart + key.size();
  return keyEnd == text.size() || pastLineEnd(text, keyEnd) != keyEnd;
}

}  // namespace

void addEquivalentHosts(const std::vector<std::string>& hosts, RepairResults* results) {
  const std::optional<std::string> root = cygwinRoot();
  if (!root) return;
  const std::string path = *root + "\\etc\\shosts.equiv";
  HostFile file;
  bool readable = false;
  const bool existed = readHostFile(path, &file, &readable);
  bool appended = false;
  for (const std::string& host : hosts) {
    if (!isHostName(host) || namesHost(file.text, host)) continue;
    appendHostLine(&file, host);
    appended = true;
  }
  if (!appended && existed) return;
  if (!readable || platform::replaceFileContent(path, file.text) != platform::kErrorSuccess) {
    if (appended) results->addResult(kHostEquivalenceNotWritten);
  }
}

void addKnownHosts(const std::vector<std::string>& hosts, const std::string& keyFile, RepairResults* results) {
  // The key file's own line ends (and carriage returns before them) are no part of the
  // entry: the entry takes the known hosts file's line end.
  const std::string_view key = std::string_view(keyFile).substr(0, keyFile.find_last_not_of("\r\n") + 1);
  if (key.empty()) return;
  const std::optional<std::string> root = cygwinRoot();
  if (!root) return;
  const std::string path = *root + "\\etc\\ssh_known_hosts";
  HostFile file;
  bool readable = false;
  const bool existed = readHostFile(path, &file, &readable);
  bool changed = false;
  for (const std::string& host : hosts) {
    if (!isHostName(host)) continue;
    // Only a line that starts with the host is its line: the name inside another host's
    // line or key is no match.
    std::optional<TextLine> old;
    bool upToDate = false;
    for (size_t pos = 0; pos < file.text.size() && !upToDate;) {
      const TextLine line = lineAt(file.text, pos);
      if (isLineOfHost(textOf(file.text, line), host)) {
        if (!old) old = line;
        upToDate = holdsEntry(file.text, line.start, host, key);
      }
      pos = line.next;
    }
    if (upToDate) continue;
    // The host's older key goes with its own line end and nothing else.
    if (old) file.text.erase(old->start, old->next - old->start);
    appendHostLine(&file, host + " " + std::string(key));
    changed = true;
  }
  if (!changed && existed) return;
  if (!readable || platform::replaceFileContent(path, file.text) != platform::kErrorSuccess) {
    if (changed) results->addResult(kKnownHostsNotWritten);
  }
}

}  // namespace fixagent
