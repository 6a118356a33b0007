// Parses MIB text in memory for the parser's and the macro readers' tests.
#ifndef QV_MIBC_PARSER_TEST_SUPPORT_H_
#define QV_MIBC_PARSER_TEST_SUPPORT_H_

#include <cstdio>
#include <string>

#include "mibc/parser.h"
#include "platform/temporary_file.h"

namespace mibc {

// Everything one parse produced.
struct ParseOutcome {
  std::optional<std::vector<MibModule>> modules;
  std::string console;  // the reported messages
  std::string trace;    // the trace records
  TypeTable types;
  ImportList imports;
  int line = 0;  // the line number at the end
};

inline std::string readBack(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

inline ParseOutcome parseText(const std::string& text, PassMode mode = MAIN_PASS) {
  std::FILE* input = platform::openTemporaryFile();
  std::fputs(text.c_str(), input);
  std::rewind(input);
  std::FILE* console = platform::openTemporaryFile();
  std::FILE* traceFile = platform::openTemporaryFile();
  ParseOutcome outcome;
  {
    Diagnostics diagnostics(console);
    Tokenizer tokenizer(input, &diagnostics);
    TraceRecords trace(traceFile);
    MibParser parser(&tokenizer, &diagnostics, &trace, &outcome.types, &outcome.imports, mode);
    outcome.modules = parser.parse();
    outcome.line = diagnostics.line();
  }
  std::fclose(input);
  outcome.console = readBack(console);
  outcome.trace = readBack(traceFile);
  return outcome;
}

// Wraps definitions in a module frame that starts at line 1; the definitions start on line 2.
inline std::string inModule(const std::string& definitions) {
  return "TEST-MIB DEFINITIONS ::= BEGIN\n" + definitions + "\nEND\n";
}

// The console text of message id with its arguments, at line.
inline std::string messageAt(int line, int id, const std::vector<std::string>& args = {}) {
  return "\nLine: " + std::to_string(line) + ": " + formatMessage(id, args);
}

}  // namespace mibc

#endif  // QV_MIBC_PARSER_TEST_SUPPORT_H_
