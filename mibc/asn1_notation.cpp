// What the parser reads and drops: macro definitions and the ASN.1 notation of the base
// modules that no record holds (tags, CHOICE types). These give the notation the SMI is
// written in; the compiler knows its macros and base types by their keywords.
#include "mibc/parser.h"

namespace mibc {

bool MibParser::skipMacro(const std::string& name) {
  // A macro definition gives the notation of a macro, which the compiler knows by its
  // keyword; it defines no object. Its body holds no END before its own.
  if (next() != ASSIGN) {
    reportWithToken(137);
    return false;
  }
  if (next() != BEGIN) {
    reportWithToken(138);
    return false;
  }
  while (next() != END) {
    if (token_ == END_OF_FILE) {
      diagnostics_->report(118);
      return false;
    }
  }
  trace_->skippedMacro(name);
  return true;
}

bool MibParser::skipTag() {
  while (text_.empty() || text_.back() != ']') {
    if (next(TF_PARENS) == END_OF_FILE) {
      diagnostics_->report(118);
      return false;
    }
  }
  next(TF_PARENS);
  if (token_ == LABEL && (text_ == "IMPLICIT" || text_ == "EXPLICIT")) next(TF_PARENS);
  return true;
}

bool MibParser::skipChoice(const std::string& name) {
  // Read as the type name it was taken for until now, so a CHOICE without its braces
  // stays the undefined type it was.
  if (next(TF_COMMA | TF_PARENS) != BRACE || text_ != "{") {
    diagnostics_->report(201, {"CHOICE"});
    return false;
  }
  for (int depth = 1; depth > 0;) {
    if (next() == END_OF_FILE) {
      diagnostics_->report(118);
      return false;
    }
    if (token_ == BRACE) depth += text_ == "{" ? 1 : -1;
  }
  trace_->skippedType(name);
  next();
  return true;
}

}  // namespace mibc
