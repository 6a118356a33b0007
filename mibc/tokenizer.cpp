#include "mibc/tokenizer.h"

namespace mibc {
namespace {

constexpr std::size_t kMaxToken = 256;
constexpr std::size_t kMaxCommentToken = 1024;
constexpr std::size_t kMaxQuotedText = 4096;
constexpr std::string_view kAssign = "::=";
constexpr int kEndOfTextMark = 0x1A;  // Ctrl-Z

// Dash states of nextToken.
constexpr int kNormal = 0;
constexpr int kOneDash = 1;
constexpr int kInComment = -2;
constexpr int kCommentDash = -1;

// White space as the C library's default locale has it, whatever the process locale is.
bool isWhite(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isSeparator(int c, int flags) {
  switch (c) {
    case '{':
    case '}':
    case '\0':
      return true;
    case ',':
      return (flags & TF_COMMA) != 0;
    case '(':
    case ')':
      return (flags & TF_PARENS) != 0;
    default:
      return false;
  }
}

}  // namespace

Tokenizer::Tokenizer(std::FILE* input, Diagnostics* diagnostics) : input_(input), diagnostics_(diagnostics) {}

int Tokenizer::readByte() {
  if (ended_) return EOF;
  const int c = std::getc(input_);
  // Ctrl-Z ends a text file as the Windows runtime reads one; files written there may carry
  // it after their last line, where it would otherwise be read as a last token.
  if (c == kEndOfTextMark) {
    ended_ = true;
    return EOF;
  }
  // MIB files are text, and a line may end in CR LF; it is read as one line feed, as the
  // Windows runtime reads text files, so no carriage return reaches a token or a text.
  if (c == '\r') {
    const int following = std::getc(input_);
    if (following == '\n') return '\n';
    if (following != EOF) std::ungetc(following, input_);
  }
  return c;
}

TokenKind Tokenizer::truncateToken(std::string* text, std::size_t max) {
  diagnostics_->report(123);
  int c = readByte();
  while (c != EOF && !isWhite(c)) c = readByte();
  held_ = c == EOF ? ' ' : c;
  text->resize(max - 1);
  return LABEL;
}

TokenKind Tokenizer::nextToken(std::string* text, int flags) {
  std::string& token = *text;
  token.clear();
  const bool comments = (flags & TF_COMMENTS) != 0;
  const std::size_t max = comments ? kMaxCommentToken : kMaxToken;

  if (assignPending_) {
    assignPending_ = false;
    token = kAssign;
    return ASSIGN;
  }

  // Step 1: white space before the token.
  int c = held_;
  while (isWhite(c)) {
    if (c == '\n') diagnostics_->countLine();
    c = readByte();
    if (c == EOF) {
      held_ = ' ';
      return END_OF_FILE;
    }
  }

  int d = kNormal;
  for (;;) {
    if (c == '-') {
      // Step 2.1: 0 -> 1 -> comment (-2) -> -1 -> 0, so "--" also ends a comment.
      ++d;
      if (d == 2) d = kInComment;
    } else {
      // Step 2.2: settle a pending dash.
      if (d == kCommentDash) {
        if (comments) token.push_back('-');
        d = kInComment;
      } else if (d == kOneDash) {
        token.push_back('-');
        d = kNormal;
      }

      // Step 2.3: the end of a token.
      const bool ends = (d == kNormal && (isSeparator(c, flags) || isWhite(c))) ||
                        (comments && d == kInComment && c == '\n');
      if (ends) {
        if (!token.empty()) {
          held_ = c;
          // Step 3: lookup.
          const TokenKind kind = lookUp(token, flags);
          if (kind != CONTINUE) return kind;
          // OBJECT or OCTET: one blank stands for the character that ended the word, which
          // is dropped (a line feed dropped here is not counted); the next word joins on.
          token.push_back(' ');
          held_ = ' ';
        } else if (c == '\0') {
          // A byte 0 ends a token but is none itself.
        } else if (!isWhite(c)) {
          token.push_back(static_cast<char>(c));
          held_ = ' ';
          switch (c) {
            case ',':
              return COMMA;
            case '(':
            case ')':
              return PAREN;
            case '{':
            case '}':
              return BRACE;
            default:
              break;
          }
        } else if (c == '\n') {
          d = kNormal;
          diagnostics_->countLine();
        }
      } else if (d == kNormal) {
        // Step 2.4: a character of the token.
        token.push_back(static_cast<char>(c));
        // "::=" ends the name written against it ("IfEntry::= SEQUENCE"): the name comes
        // back now and the assignment with the next call. A quoted word keeps its "::=", so
        // a quoted text still starts with its whole first word.
        if (token.size() > kAssign.size() && token.ends_with(kAssign) && token.front() != '"') {
          token.resize(token.size() - kAssign.size());
          held_ = ' ';
          assignPending_ = true;
          const TokenKind kind = lookUp(token, flags);
          return kind == CONTINUE ? LABEL : kind;
        }
        if (token == kAssign) {
          held_ = ' ';
          return ASSIGN;
        }
      } else if (c == '\n') {
        d = kNormal;
        diagnostics_->countLine();
      } else if (comments && c != '\0') {
        token.push_back(static_cast<char>(c));
      }
    }

    // Step 2.5: an over-long token.
    if (token.size() >= max) return truncateToken(text, max);

    // Step 2.6.
    c = readByte();
    if (c == EOF) {
      // The end of the file ends the last token as white space would: a file may end
      // right after its final END.
      held_ = ' ';
      if (d == kOneDash || (d == kCommentDash && comments)) token.push_back('-');
      if (token.empty()) return END_OF_FILE;
      const TokenKind kind = lookUp(token, flags);
      if (kind != CONTINUE) return kind;
      token.push_back(' ');  // as OBJECT before a blank line: "OBJECT "
      return LABEL;
    }
  }
}

TokenKind Tokenizer::lookUp(const std::string& token, int flags) const {
  if ((flags & TF_COMPLIANCE) != 0 && token == "OBJECT") return COMPLIANCE_OBJECT;
  const Keyword* keyword = keywords_.find(token);
  return keyword == nullptr ? LABEL : keyword->kind;
}

std::optional<std::string> Tokenizer::readQuotedText() {
  std::string token;
  nextToken(&token);
  if (token.empty() || token[0] != '"') {
    diagnostics_->report(125, {token});
    return std::nullopt;
  }
  std::string text = token.substr(1);
  const std::size_t quote = text.find('"');
  if (quote != std::string::npos) {
    text.resize(quote);
    return text;
  }

  // The blank stands for the white space that ended the first word; the held-back character
  // stays for the next nextToken call. Byte 255 counts as the end of the file here, as it
  // did for the original's char-typed reads; byte 0 is dropped.
  text.push_back(' ');
  const auto atEnd = [](int c) { return c == EOF || c == 255; };
  bool full = false;
  for (;;) {
    int c = readByte();
    if (atEnd(c)) {
      diagnostics_->report(126);
      return std::nullopt;
    }
    if (c == '"') break;
    if (c == '\0') continue;
    text.push_back(static_cast<char>(c));
    if (c == '\n') {
      diagnostics_->countLine();
      // Drop the indentation of the continuation line.
      do {
        c = readByte();
      } while (c != '\n' && isWhite(c));
      if (c != EOF) std::ungetc(c, input_);
    }
    if (text.size() >= kMaxQuotedText) {
      full = true;
      break;
    }
  }
  if (full) {
    // Too long: keep the first 4096 characters and skip the rest of the text.
    text.resize(kMaxQuotedText);
    for (int c = readByte(); !atEnd(c) && c != '"'; c = readByte()) {
      if (c == '\n') diagnostics_->countLine();
    }
  }
  return text;
}

bool Tokenizer::skipReference() {
  std::string token;
  nextToken(&token);
  if (token.empty() || token[0] != '"') {
    diagnostics_->report(204);
    return false;
  }
  if (token.size() > 1 && token.back() == '"') return true;
  for (int c = readByte();; c = readByte()) {
    if (c == EOF) {
      diagnostics_->report(205);
      return false;
    }
    if (c == '\n') diagnostics_->countLine();
    if (c == '"') return true;
  }
}

}  // namespace mibc
