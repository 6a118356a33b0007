// libFuzzer target: the password-file rewrite of acctgen. The old file is whatever lies on
// the managed machine, so the rewrite must hold against any bytes and must never lose a
// line of another account: every line of the old file that has a ":" and is not the
// user's stays, whole and in its order, and the user's new entry comes last.
//
// The input is the user's name (first line), the entry's text (second line) and the old
// file (the rest). acctgen's entry starts with a line break of its own; so does this one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "acctgen/password_file.h"

namespace {

// Takes the text up to the next line break (which it drops) off the front of input.
std::string takeLine(std::string_view* input) {
  const size_t end = input->find('\n');
  const std::string line(input->substr(0, end));
  input->remove_prefix(end == std::string_view::npos ? input->size() : end + 1);
  return line;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

// The lines of text, each with the line break that ends it (the last may have none).
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

[[noreturn]] void fail(const char* what, const std::string& result) {
  std::fprintf(stderr, "fuzz_password_file: %s\nresult:\n%s\n", what, result.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string name = takeLine(&input);
  const std::string entry = "\n" + takeLine(&input);
  const std::string old(input);

  const std::string result = acctgen::passwordFileWithEntry(old, name, entry);

  if (!result.ends_with(entry)) fail("the entry is not last", result);
  std::vector<std::string_view> kept;
  for (std::string_view line : linesOf(old)) {
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && !sameName(line.substr(0, colon), name)) kept.push_back(line);
  }
  const std::vector<std::string_view> before = linesOf(std::string_view(result).substr(0, result.size() - entry.size()));
  if (before != kept) fail("the other accounts' lines are not kept as they were", result);
  return 0;
}
