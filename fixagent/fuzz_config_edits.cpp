// libFuzzer target: fixagent's edits of configuration files it finds on the managed
// machine, whose content nobody controls.
//
// The first byte of the input picks the edit; the rest is its arguments and the file:
//   0, 1  the trust setting of the web agent (0) or the home page (1): the rest is the
//         configuration text; the result must hold exactly one trust entry, the new line,
//         where the repair puts it;
//   2     the SSH server option (HostbasedAuthentication yes): the rest is sshd_config;
//   3     the host equivalence file: a line of comma-separated hosts, then shosts.equiv;
//   4     the known hosts: a line of hosts, a line with the key, then ssh_known_hosts.
// Every edit must keep each line of the file, with its line end, in order, except the
// lines it replaces or removes (the old trust entries' lines, the option's line, a host's
// older key line), and lines it adds end with the file's first line end (CR LF without
// one). The file edits run through their real functions on an emulated machine in a
// directory of the target's own (QV_MACHINE), with the registry of a server that has
// Cygwin.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fixagent/repair_results.h"
#include "fixagent/ssh_repair.h"
#include "fixagent/trust_repair.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "fuzz_config_edits: %s\n---\n%s\n---\n", what, text.c_str());
  std::abort();
}

size_t countOf(std::string_view text, std::string_view part) {
  size_t count = 0;
  for (size_t pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, pos + 1)) ++count;
  return count;
}

std::string takeLine(std::string_view* input) {
  const size_t end = input->find('\n');
  const std::string line(input->substr(0, end));
  input->remove_prefix(end == std::string_view::npos ? input->size() : end + 1);
  return line;
}

std::vector<std::string> splitHosts(const std::string& line) {
  std::vector<std::string> hosts;
  std::stringstream in(line);
  for (std::string host; std::getline(in, host, ',');) {
    if (!host.empty()) hosts.push_back(host);
  }
  return hosts;
}

// The repair skips a name with white space in it: in the host files a blank ends a name.
bool isHostName(const std::string& host) { return host.find_first_of(" \t\r\n") == std::string::npos; }

bool equalFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// A line of a file: its text, its line end ("\r\n", "\n", or "" on a last line without
// one) and where it starts in the file.
struct Line {
  std::string text;
  std::string end;
  size_t start = 0;
};

std::vector<Line> linesOf(std::string_view file) {
  std::vector<Line> lines;
  for (size_t pos = 0; pos < file.size();) {
    const size_t lineFeed = file.find('\n', pos);
    Line line;
    line.start = pos;
    if (lineFeed == std::string_view::npos) {
      line.text = file.substr(pos);
      pos = file.size();
    } else {
      const bool crlf = lineFeed > pos && file[lineFeed - 1] == '\r';
      line.text = file.substr(pos, lineFeed - pos - (crlf ? 1 : 0));
      line.end = crlf ? "\r\n" : "\n";
      pos = lineFeed + 1;
    }
    lines.push_back(line);
  }
  return lines;
}

std::string firstLineEnd(std::string_view file) {
  for (const Line& line : linesOf(file)) {
    if (!line.end.empty()) return line.end;
  }
  return "\r\n";
}

// Whether is is the line was, byte for byte, or, when was is a last line without a
// line end, was with lineEnd added (*gained then). With joined, is may have text in front.
bool isSameLine(const Line& is, const Line& was, const std::string& lineEnd, bool joined, bool* gained) {
  const std::string isBytes = is.text + is.end;
  auto matches = [&](const std::string& wasBytes) { return joined ? isBytes.ends_with(wasBytes) : isBytes == wasBytes; };
  *gained = false;
  if (matches(was.text + was.end)) return true;
  *gained = was.end.empty() && matches(was.text + lineEnd);
  return *gained;
}

// Whether after is before with some lines taken out and lines appended: each line of
// before that mayGo does not let go is in after, in order, with its line end (a last
// line without one may have gained the file's line end). Stores the lines appended
// behind the last kept one in *added, and whether the last line of before gained a line
// end in *gained.
bool keepsLines(std::string_view before, std::string_view after, const std::function<bool(const Line&)>& mayGo,
                const std::string& lineEnd, std::vector<Line>* added, bool* gained) {
  const std::vector<Line> was = linesOf(before);
  const std::vector<Line> is = linesOf(after);
  size_t next = 0;
  *gained = false;
  for (const Line& line : was) {
    if (next < is.size() && isSameLine(is[next], line, lineEnd, false, gained)) {
      ++next;
    } else if (!mayGo(line)) {
      return false;
    }
  }
  added->assign(is.begin() + static_cast<std::ptrdiff_t>(next), is.end());
  return true;
}

// The trust entries the repair takes out, by the rule it documents: from an entry to its
// end and the line end directly behind (a web agent entry ends at a carriage return within
// 256 bytes, or a carriage return alone, which stays, or else with its line; an element at
// the first end tag of the text when that lies behind it, or else with its line), again
// and again while an entry is left, then everything from "</homedeck>" on. Returns, per
// byte of text, whether it went, and whether the text was cut at "</homedeck>".
std::vector<bool> bytesTakenOut(const std::string& text, const fixagent::WebProduct& product, bool* homedeck) {
  std::string left = text;
  std::vector<size_t> origin(text.size());
  for (size_t i = 0; i < origin.size(); ++i) origin[i] = i;
  std::vector<bool> gone(text.size(), false);
  const std::string entry = product.trustEntry;
  const std::string endTag = product.endTag;
  auto takeOut = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) gone[origin[i]] = true;
    left.erase(from, to - from);
    origin.erase(origin.begin() + static_cast<std::ptrdiff_t>(from), origin.begin() + static_cast<std::ptrdiff_t>(to));
  };
  auto pastLineEnd = [&](size_t pos) {
    if (left.compare(pos, 2, "\r\n") == 0) return pos + 2;
    return pos < left.size() && left[pos] == '\n' ? pos + 1 : pos;
  };
  for (size_t at = left.find(entry); at != std::string::npos; at = left.find(entry)) {
    size_t end = std::string::npos;
    if (endTag.empty()) {
      for (size_t i = at; i < left.size() && end == std::string::npos; ++i) {
        if (left[i] == '\r' && i - at < 256) end = pastLineEnd(i);
        if (left[i] == '\n') end = i + 1;
      }
    } else {
      const size_t tag = left.find(endTag);
      if (tag != std::string::npos && tag >= at) end = pastLineEnd(tag + endTag.size());
    }
    if (end == std::string::npos) {
      const size_t lineFeed = left.find('\n', at);
      end = lineFeed == std::string::npos ? left.size() : lineFeed + 1;
    }
    takeOut(at, end);
  }
  const size_t cut = left.find("</homedeck>");
  *homedeck = cut != std::string::npos;
  if (*homedeck) takeOut(cut, left.size());
  return gone;
}

void checkTrust(const std::string& text, const fixagent::WebProduct& product) {
  const std::string result = fixagent::withTrustByCertificate(text, product);
  const std::string lineEnd = firstLineEnd(text);
  const std::string trustLine = std::string(product.trustEntry) + fixagent::kTrustByCertificate + product.endTag;
  bool homedeck = false;
  const std::vector<bool> gone = bytesTakenOut(text, product, &homedeck);
  const std::string tail = trustLine + lineEnd + (homedeck ? "</homedeck>" + lineEnd : "");
  if (!result.ends_with(tail)) fail("the new trust line is not where it belongs, or its line ends differ", result);
  const std::string_view kept = std::string_view(result).substr(0, result.size() - tail.size());
  if (countOf(result, product.trustEntry) != 1) fail("an old trust entry is left beside the new line", result);
  if (!homedeck && !kept.empty() && !kept.ends_with('\n')) fail("the new trust line joins the last line", result);

  // A line of the text may go or change where bytes of it were taken out; a line behind
  // one whose line end went may stand at the end of another.
  const std::vector<Line> lines = linesOf(text);
  const std::vector<Line> keptLines = linesOf(kept);
  size_t next = 0;
  bool joined = false;
  for (const Line& line : lines) {
    const size_t size = line.text.size() + line.end.size();
    bool touched = false;
    for (size_t i = line.start; i < line.start + size; ++i) touched = touched || gone[i];
    const bool joinedHere = joined;
    joined = !line.end.empty() && gone[line.start + size - 1];
    if (touched) continue;
    bool found = false;
    bool gained = false;
    while (next < keptLines.size() && !found) found = isSameLine(keptLines[next++], line, lineEnd, joinedHere, &gained);
    if (!found) fail("a line of the text is gone", result);
  }
}

struct Machine {
  fs::path etc;
};

const Machine& machine() {
  static const Machine made = [] {
    char pattern[] = "fixagent-machine-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    const fs::path root = fs::absolute(pattern);
    fs::create_directories(root / "drive_c/cygwin/etc");
    fs::copy_file(QV_FIXAGENT_TESTDATA "/ssh_server.reg", root / "registry.reg");
    setenv("QV_MACHINE", root.c_str(), 1);
    static const fs::path removed = root;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(removed, ignored);
    });
    return Machine{root / "drive_c/cygwin/etc"};
  }();
  return made;
}

void writeFile(const fs::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

void checkServerOption(std::string_view config) {
  const fs::path file = machine().etc / "sshd_config";
  writeFile(file, config);
  fixagent::RepairResults results;
  const bool set = fixagent::setServerOption("HostbasedAuthentication", "yes", &results);
  const std::string after = readFile(file);
  if (!set) {
    if (after != config) fail("a failed option changed the file", after);
    return;
  }
  bool active = false;
  const std::string wanted = "HostbasedAuthentication yes";
  for (size_t pos = after.find(wanted); pos != std::string::npos && !active; pos = after.find(wanted, pos + 1)) {
    active = pos == 0 || after[pos - 1] != '#';
  }
  if (!active) fail("the option is reported set but is not active", after);
  // One line became the option's, with its own line end; all others are as they were.
  const std::vector<Line> was = linesOf(config);
  const std::vector<Line> is = linesOf(after);
  if (was.size() != is.size()) fail("the option's edit took or added a line", after);
  size_t changed = 0;
  for (size_t i = 0; i < was.size(); ++i) {
    if (was[i].text == is[i].text && was[i].end == is[i].end) continue;
    if (++changed > 1 || is[i].text != wanted || is[i].end != was[i].end) fail("a line besides the option's changed", after);
  }
}

void checkEquivalentHosts(std::string_view input) {
  const std::vector<std::string> hosts = splitHosts(takeLine(&input));
  const fs::path file = machine().etc / "shosts.equiv";
  writeFile(file, input);
  fixagent::RepairResults results;
  fixagent::addEquivalentHosts(hosts, &results);
  const std::string after = readFile(file);
  const std::string lineEnd = firstLineEnd(input);
  std::vector<Line> added;
  bool gained = false;
  if (!keepsLines(input, after, [](const Line&) { return false; }, lineEnd, &added, &gained)) {
    fail("the equivalence file lost a line", after);
  }
  auto names = [](const std::vector<Line>& lines, size_t count, const std::string& host) {
    for (size_t i = 0; i < count; ++i) {
      const size_t first = lines[i].text.find_first_not_of(" \t\r");
      const size_t last = lines[i].text.find_last_not_of(" \t\r");
      if (first != std::string::npos && equalFolded(lines[i].text.substr(first, last - first + 1), host)) return true;
    }
    return false;
  };
  // Appended hosts are lines of their own, with the file's line end; the file keeps its
  // final line break, or its lack of one.
  const std::vector<Line> lines = linesOf(after);
  const size_t addedFrom = lines.size() - added.size();
  for (size_t i = addedFrom; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    const bool finalLineEnd = input.ends_with('\n');
    if (lines[i].end != (last && !finalLineEnd ? "" : lineEnd)) fail("an added host's line end differs", after);
    if (!isHostName(lines[i].text) || names(lines, i, lines[i].text)) fail("a host named already was added", after);
    bool asked = false;
    for (const std::string& host : hosts) asked = asked || host == lines[i].text;
    if (!asked) fail("a line that is no host was added", after);
  }
  if (gained && added.empty()) fail("the last line gained a line end, with nothing added", after);
  for (const std::string& host : hosts) {
    if (isHostName(host) && !names(lines, lines.size(), host)) fail("a host is missing from the equivalence file", after);
  }
}

void checkKnownHosts(std::string_view input) {
  const std::vector<std::string> hosts = splitHosts(takeLine(&input));
  const std::string keyLine = takeLine(&input);
  const fs::path file = machine().etc / "ssh_known_hosts";
  writeFile(file, input);
  fixagent::RepairResults results;
  // The key file ends with its own line end, which is no part of an entry, nor are
  // carriage returns before it.
  fixagent::addKnownHosts(hosts, keyLine + "\n", &results);
  const std::string after = readFile(file);
  const std::string key = keyLine.substr(0, keyLine.find_last_not_of('\r') + 1);
  if (key.empty()) {
    if (after != input) fail("no key, yet the known hosts changed", after);
    return;
  }
  // Only a host's older line, one that starts with its name and a blank, may go.
  auto lineOfHost = [&hosts](const Line& line) {
    for (const std::string& host : hosts) {
      if (isHostName(host) && line.text.size() > host.size() && equalFolded(line.text.substr(0, host.size()), host) &&
          (line.text[host.size()] == ' ' || line.text[host.size()] == '\t')) {
        return true;
      }
    }
    return false;
  };
  const std::string lineEnd = firstLineEnd(input);
  std::vector<Line> added;
  bool gained = false;
  if (!keepsLines(input, after, lineOfHost, lineEnd, &added, &gained)) fail("a line of the known hosts is gone", after);
  for (size_t i = 0; i < added.size(); ++i) {
    const bool last = i + 1 == added.size();
    const bool finalLineEnd = input.ends_with('\n');
    if (added[i].end != (last && !finalLineEnd ? "" : lineEnd)) fail("an added entry's line end differs", after);
    bool entry = false;
    for (const std::string& host : hosts) entry = entry || (isHostName(host) && added[i].text == host + " " + key);
    if (!entry) fail("a line that is no entry was added", after);
  }
  if (gained && added.empty()) fail("the last line gained a line end, with nothing added", after);
  const std::vector<Line> lines = linesOf(after);
  for (const std::string& host : hosts) {
    if (!isHostName(host)) continue;  // skipped on purpose
    bool found = false;
    for (const Line& line : lines) found = found || equalFolded(line.text, host + " " + key);
    if (!found) fail("a host lacks its key", after);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0:
      checkTrust(std::string(rest), fixagent::kWebAgent);
      break;
    case 1:
      checkTrust(std::string(rest), fixagent::kHomePage);
      break;
    case 2:
      checkServerOption(rest);
      break;
    case 3:
      checkEquivalentHosts(rest);
      break;
    case 4:
      checkKnownHosts(rest);
      break;
  }
  return 0;
}
