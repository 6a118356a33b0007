// Numbered compiler messages and the line counter they name.
//
// A report goes to the console as a line feed, "Line: <n>: " with the current line number,
// and the catalogue text with its %s conversions filled in order from the arguments.
#ifndef QV_MIBC_DIAGNOSTICS_H_
#define QV_MIBC_DIAGNOSTICS_H_

#include <cstdio>
#include <string>
#include <vector>

namespace mibc {

// Returns the catalogue text of message id, or null for an id not in the catalogue.
const char* messageText(int id);

// Returns the catalogue text of id with its %s conversions filled in order from args.
std::string formatMessage(int id, const std::vector<std::string>& args);

class Diagnostics {
 public:
  explicit Diagnostics(std::FILE* console = stdout) : console_(console) {}
  // Appends the reports to *text (not owned) instead of writing them anywhere.
  explicit Diagnostics(std::string* text) : console_(nullptr), text_(text) {}

  // The line being read: 0 until a parse starts; the tokenizer raises it at each line feed.
  int line() const { return line_; }
  void setLine(int line) { line_ = line; }
  void countLine() { ++line_; }

  // Writes message id with args to the console.
  void report(int id, const std::vector<std::string>& args = {});

 private:
  std::FILE* console_;
  std::string* text_ = nullptr;
  int line_ = 0;
};

}  // namespace mibc

#endif  // QV_MIBC_DIAGNOSTICS_H_
