#include "mibc/tokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace mibc {
namespace {

constexpr std::size_t kMaxToken = 256;
constexpr std::size_t kMaxCommentToken = 1024;
constexpr std::size_t kMaxQuotedText = 4096;
constexpr std::string_view kAssign = "::=";

// Dash states of nextToken.
constexpr int kNormal = 0;
constexpr int kOneDash = 1;
constexpr int kInComment = -2;
constexpr int kCommentDash = -1;

// White space as the C library's default locale has it, whatever the process locale is.
constexpr bool isWhite(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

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

// What a byte can do to the tokenizer's state, as bits of a class looked up per byte, so
// that runs of bytes that change nothing are found with one test each.
enum ByteClass : unsigned char {
  kWhite = 1,           // white space
  kAlwaysSeparate = 2,  // { } and byte 0
  kComma = 4,           // a separator with TF_COMMA
  kParen = 8,           // a separator with TF_PARENS
  kDash = 16,           // may start or end a comment
  kAssignEnd = 32,      // = may end "::="
  kReadApart = 64,      // CR and Ctrl-Z, which readByte reads differently
  kQuotedStop = 128,    // ends a run inside a quoted text: " \0 \n CR Ctrl-Z 255
};

constexpr std::array<unsigned char, 256> kByteClasses = [] {
  std::array<unsigned char, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    unsigned char bits = 0;
    if (isWhite(c)) bits |= kWhite;
    if (c == '{' || c == '}' || c == '\0') bits |= kAlwaysSeparate;
    if (c == ',') bits |= kComma;
    if (c == '(' || c == ')') bits |= kParen;
    if (c == '-') bits |= kDash;
    if (c == '=') bits |= kAssignEnd;
    if (c == '\r' || c == 0x1A) bits |= kReadApart;
    if (c == '"' || c == '\0' || c == '\n' || c == '\r' || c == 0x1A || c == 255) bits |= kQuotedStop;
    classes[c] = bits;
  }
  return classes;
}();

// The classes of the bytes that, met inside a token outside comments, are more than just
// another character of it with these flags.
unsigned char tokenStops(int flags) {
  return kWhite | kAlwaysSeparate | kDash | kAssignEnd | kReadApart | ((flags & TF_COMMA) != 0 ? kComma : 0) |
         ((flags & TF_PARENS) != 0 ? kParen : 0);
}

// Whether c may end a comment or the input (a dash, a line end, CR, Ctrl-Z).
bool mayEndComment(unsigned char c) { return c == '-' || c == '\n' || c == '\r' || c == 0x1A; }

}  // namespace

bool readRest(std::FILE* input, std::string* text) {
  // Straight into the text's own room (no block in between: the first touch of a page costs
  // more than the copy). Lengthening the text clears what it adds, so it is lengthened a piece
  // at a time, each read at once, and clears little that the input does not fill.
  constexpr std::size_t kLeastRoom = 1 << 12;
  constexpr std::size_t kPiece = 1 << 16;
  for (;;) {
    const std::size_t size = text->size();
    if (text->capacity() == size) {
      // A room filled exactly (one made for the whole input) is moved to a larger one only
      // when a further byte comes: moving copies the text and touches twice its pages.
      char extra;
      if (std::fread(&extra, 1, 1, input) == 0) break;
      text->reserve(2 * (size + kLeastRoom));
      text->push_back(extra);
      continue;
    }
    const std::size_t room = std::min(text->capacity() - size, kPiece);
    text->resize(size + room);
    const std::size_t n = std::fread(text->data() + size, 1, room, input);
    text->resize(size + n);
    if (n < room) break;  // the end of the input, or a read error
  }
  return std::ferror(input) == 0;
}

Tokenizer::Tokenizer(std::FILE* input, Diagnostics* diagnostics) : Tokenizer(std::string(), diagnostics) {
  // Straight into a buffer that is not cleared first, grown for the rare large file.
  std::size_t capacity = 1 << 16;
  std::size_t size = 0;
  std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(capacity);
  for (;;) {
    size += std::fread(buffer.get() + size, 1, capacity - size, input);
    if (size < capacity) break;  // the end of the input, or a read error
    std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
    std::memcpy(larger.get(), buffer.get(), size);
    buffer = std::move(larger);
    capacity *= 2;
  }
  buffer_ = std::move(buffer);
  next_ = reinterpret_cast<const unsigned char*>(buffer_.get());
  end_ = next_ + size;
}

// The keyword table is the same for every file: built once.
const KeywordTable& sharedKeywordTable() {
  static const KeywordTable table;
  return table;
}

Tokenizer::Tokenizer(std::string text, Diagnostics* diagnostics)
    : input_(std::move(text)),
      next_(reinterpret_cast<const unsigned char*>(input_.data())),
      end_(next_ + input_.size()),
      diagnostics_(diagnostics),
      keywords_(sharedKeywordTable()) {}

std::size_t Tokenizer::assignmentsAhead() const {
  const std::string_view rest(reinterpret_cast<const char*>(next_), static_cast<std::size_t>(end_ - next_));
  std::size_t count = 0;
  for (std::size_t at = rest.find(kAssign); at != std::string_view::npos; at = rest.find(kAssign, at + kAssign.size())) {
    ++count;
  }
  return count;
}

void Tokenizer::skipBlanks() {
  // Eight blanks at a time while there are eight; the rest one by one.
  constexpr std::uint64_t kBlanks = 0x2020202020202020;
  while (end_ - next_ >= 8) {
    std::uint64_t word;
    std::memcpy(&word, next_, sizeof word);
    if (word != kBlanks) break;
    next_ += 8;
  }
  while (next_ != end_ && (*next_ == ' ' || *next_ == '\t')) ++next_;
}

void Tokenizer::appendRun(std::string* token, std::size_t max, unsigned char stops) {
  if (unread_ >= 0 || token->size() >= max) return;
  const unsigned char* run = next_;
  const unsigned char* limit = next_ + std::min<std::size_t>(end_ - next_, max - token->size());
  while (run != limit && (kByteClasses[*run] & stops) == 0) ++run;
  token->append(reinterpret_cast<const char*>(next_), run - next_);
  next_ = run;
}

int Tokenizer::settleSpecialByte(int c) {
  // Ctrl-Z ends a text file as the Windows runtime reads one; files written there may carry
  // it after their last line, where it would otherwise be read as a last token.
  if (c == kEndOfTextMark) {
    next_ = end_;
    return EOF;
  }
  // MIB files are text, and a line may end in CR LF; it is read as one line feed, as the
  // Windows runtime reads text files, so no carriage return reaches a token or a text.
  if (next_ != end_ && *next_ == '\n') {
    ++next_;
    return '\n';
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
    // Blanks and tabs (indentation, mostly) change nothing: passed over at once.
    if (unread_ < 0) skipBlanks();
    c = readByte();
    if (c == EOF) {
      held_ = ' ';
      return END_OF_FILE;
    }
  }

  int d = kNormal;
  const unsigned char stops = tokenStops(flags);
  for (;;) {
    if (d == kNormal && (kByteClasses[c] & stops) == 0) {
      // The usual case, taken first: a character of the token, and those that follow it
      // up to the next one that may change anything (step 2.4 for each of them).
      token.push_back(static_cast<char>(c));
      appendRun(&token, max, stops);
    } else if (c == '-') {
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
        // The characters up to the next one that may change anything join at once.
        appendRun(&token, max, stops);
      } else if (c == '\n') {
        d = kNormal;
        diagnostics_->countLine();
      } else if (comments) {
        if (c != '\0') token.push_back(static_cast<char>(c));
      } else if (unread_ < 0) {
        // A comment's text is dropped up to the next character that may end it.
        while (next_ != end_ && !mayEndComment(*next_)) ++next_;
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
  std::string text;
  if (!scanQuotedText(&text)) return std::nullopt;
  return text;
}

bool Tokenizer::skipQuotedText() { return scanQuotedText(nullptr); }

bool Tokenizer::scanQuotedText(std::string* kept) {
  std::string token;
  nextToken(&token);
  if (token.empty() || token[0] != '"') {
    diagnostics_->report(125, {token});
    return false;
  }
  const std::size_t quote = token.find('"', 1);
  if (quote != std::string::npos) {
    if (kept != nullptr) kept->assign(token, 1, quote - 1);
    return true;
  }

  // The blank stands for the white space that ended the first word; the held-back character
  // stays for the next nextToken call. Byte 255 counts as the end of the file here, as it
  // did for the original's char-typed reads; byte 0 is dropped. A text that is not kept is
  // only counted, so that it ends where a kept one would.
  if (kept != nullptr) {
    kept->assign(token, 1);
    kept->push_back(' ');
  } else if (unread_ < 0) {
    // A text that is not kept ends at the next quote, with the line feeds before it
    // counted, unless a byte that ends the input comes first (then the careful way below
    // decides the report). Its length does not matter then: long or not, it ends there.
    const void* quote = std::memchr(next_, '"', end_ - next_);
    if (quote != nullptr) {
      const unsigned char* close = static_cast<const unsigned char*>(quote);
      const std::size_t span = close - next_;
      if (std::memchr(next_, 255, span) == nullptr && std::memchr(next_, kEndOfTextMark, span) == nullptr) {
        int lines = 0;
        for (const void* at = next_; (at = std::memchr(at, '\n', close - static_cast<const unsigned char*>(at)));) {
          ++lines;
          at = static_cast<const unsigned char*>(at) + 1;
        }
        diagnostics_->setLine(diagnostics_->line() + lines);
        next_ = close + 1;
        return true;
      }
    }
  }
  std::size_t length = token.size();  // the first word without its quote, and the blank
  const auto atEnd = [](int c) { return c == EOF || c == 255; };
  bool full = false;
  for (;;) {
    if (unread_ < 0) {
      // The characters up to the next one that needs a look join at once.
      const unsigned char* run = next_;
      const unsigned char* limit = next_ + std::min<std::size_t>(end_ - next_, kMaxQuotedText - length);
      while (run != limit && (kByteClasses[*run] & kQuotedStop) == 0) ++run;
      if (kept != nullptr) kept->append(reinterpret_cast<const char*>(next_), run - next_);
      length += run - next_;
      next_ = run;
      if (length >= kMaxQuotedText) {
        full = true;
        break;
      }
    }
    int c = readByte();
    if (atEnd(c)) {
      diagnostics_->report(126);
      return false;
    }
    if (c == '"') break;
    if (c == '\0') continue;
    if (kept != nullptr) kept->push_back(static_cast<char>(c));
    ++length;
    if (c == '\n') {
      diagnostics_->countLine();
      // Drop the indentation of the continuation line.
      if (unread_ < 0) skipBlanks();
      do {
        c = readByte();
      } while (c != '\n' && isWhite(c));
      if (c != EOF) unreadByte(c);
    }
    if (length >= kMaxQuotedText) {
      full = true;
      break;
    }
  }
  if (full) {
    // Too long: keep the first 4096 characters and skip the rest of the text.
    if (kept != nullptr) kept->resize(kMaxQuotedText);
    for (;;) {
      if (unread_ < 0) {
        while (next_ != end_ && (kByteClasses[*next_] & kQuotedStop) == 0) ++next_;
      }
      const int c = readByte();
      if (atEnd(c) || c == '"') break;
      if (c == '\n') diagnostics_->countLine();
    }
  }
  return true;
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
