/*
 * Reads and writes whole files as raw bytes, so line endings reach the tests unchanged, and leaves
 * it to hostText to turn CR LF into line feeds, which it does on Windows only.
 */
#include "testsupport/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace testsupport {

void writeFile(const std::string& path, const std::string& content) {
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  // An empty file sets the fail bit on content, but str() still returns "", so it stays distinct
  // from an unreadable file.
  content << in.rdbuf();
  return content.str();
}

bool fileExists(const std::string& path) {
  std::error_code ignored;
  // symlink_status does not follow links, so a link whose target is gone still counts as existing.
  return fs::exists(fs::symlink_status(path, ignored));
}

void makeDirectories(const std::string& path) { fs::create_directories(path); }

std::vector<std::string> listNames(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ignored;
  // With the error code, a directory that cannot be opened yields the end iterator, and so an
  // empty list.
  for (const auto& entry : fs::directory_iterator(dir, ignored)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string hostText(const std::string& bytes) {
#ifdef _WIN32
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Only a CR directly before a line feed is dropped: "a\r\nb" becomes "a\nb", while a lone CR
    // stays.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      ADD_FAILURE() << "a line feed without a carriage return (written in binary mode?) at byte " << i << " of: " << bytes;
    }
    text += bytes[i];
  }
  return text;
#else
  return bytes;
#endif
}

std::optional<std::string> readTextFile(const std::string& path) {
  std::optional<std::string> bytes = readFile(path);
  if (bytes) *bytes = hostText(*bytes);
  return bytes;
}

}  // namespace testsupport
