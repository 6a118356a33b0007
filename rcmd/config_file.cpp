#include "rcmd/config_file.h"

#include <cerrno>
#include <cstdio>

namespace rcmdclient {

namespace {

// The white space of the C locale. Fixed, so that a user's locale cannot split or join
// words differently from one machine to the next.
bool isWordSeparator(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Returns errno, or a stand-in on a host that did not set it, so that failure is never 0.
int lastError() { return errno != 0 ? errno : EIO; }

}  // namespace

int readConfigWords(const std::string& path, std::vector<std::string>* words) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return lastError();
  std::vector<std::string> read;
  std::string word;
  int c;
  while ((c = std::fgetc(file)) != EOF) {
    if (isWordSeparator(c)) {
      if (!word.empty()) read.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(static_cast<char>(c));
    }
  }
  // A file that opens but cannot be read (a directory, a failing disk) would otherwise look
  // like an empty configuration and hide the cause.
  const bool failed = std::ferror(file) != 0;
  const int error = failed ? lastError() : 0;
  std::fclose(file);
  if (failed) return error;
  if (!word.empty()) read.push_back(std::move(word));
  *words = std::move(read);
  return 0;
}

std::optional<std::string> keyedValue(std::string_view word, std::string_view key) {
  if (word.size() <= key.size() || word.substr(0, key.size()) != key || word[key.size()] != '=') {
    return std::nullopt;
  }
  return std::string(word.substr(key.size() + 1));
}

std::optional<std::string> serverHostEntry(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word.rfind("cms", 0) != 0) continue;
    return keyedValue(word, "cms").value_or(word);
  }
  return std::nullopt;
}

ServiceUrls serviceUrls(const std::vector<std::string>& words) {
  ServiceUrls urls;
  for (const std::string& word : words) {
    if (std::optional<std::string> url = keyedValue(word, kCommandServiceUrlKey)) urls.command = *url;
    if (std::optional<std::string> url = keyedValue(word, kLogonServiceUrlKey)) urls.logon = *url;
  }
  return urls;
}

std::string lineEndValue(const std::string& text) {
  if (text == "\\n") return "\n";
  if (text == "\\r\\n") return "\r\n";
  return text;
}

}  // namespace rcmdclient
