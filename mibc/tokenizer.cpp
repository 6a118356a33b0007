#include "mibc/tokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The first byte at or after from of a class in stops; the input ends in a byte 0, which is
// one. Four bytes a round: words are short, and a round's test for its end costs as much as
// a byte's.
const unsigned char* findStop(const unsigned char* from, unsigned char stops) {
  for (;; from += 4) {
    if ((kByteClasses[from[0]] & stops) != 0) return from;
    if ((kByteClasses[from[1]] & stops) != 0) return from + 1;
    if ((kByteClasses[from[2]] & stops) != 0) return from + 2;
    if ((kByteClasses[from[3]] & stops) != 0) return from + 3;
  }
}

// Sets *token to the n bytes at from: cleared and appended, which costs less than an
// assignment's checks for overlapping text.
void setToken(std::string* token, const unsigned char* from, std::size_t n) {
  token->clear();
  token->append(reinterpret_cast<const char*>(from), n);
}
void setToken(std::string* token, std::string_view text) {
  token->clear();
  token->append(text);
}

// The first byte at or after from that is no blank; the input ends in a byte 0.
const unsigned char* skipBlankRun(const unsigned char* from, const unsigned char* end) {
#ifdef __SSE2__
  const __m128i blank = _mm_set1_epi8(' ');
  while (end - from >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, blank))) & 0xffff;
    if (others != 0) return from + __builtin_ctz(others);
    from += 16;
  }
#endif
  while (*from == ' ') ++from;
  return from;
}

// The first dash, line feed, carriage return or Ctrl-Z in [from, end) (what may end a
// comment), or end.
const unsigned char* findCommentStop(const unsigned char* from, const unsigned char* end) {
#ifdef __SSE2__
  const __m128i dash = _mm_set1_epi8('-');
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  const __m128i endOfText = _mm_set1_epi8(0x1a);
  while (end - from >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i lineEnds = _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn));
    const __m128i stops =
        _mm_or_si128(lineEnds, _mm_or_si128(_mm_cmpeq_epi8(bytes, dash), _mm_cmpeq_epi8(bytes, endOfText)));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (mask != 0) return from + __builtin_ctz(mask);
    from += 16;
  }
#endif
  while (from != end && !mayEndComment(*from)) ++from;
  return from;
}

// The first byte of class kQuotedStop in [from, limit), or limit.
const unsigned char* findQuotedStop(const unsigned char* from, const unsigned char* limit) {
#ifdef __SSE2__
  // Sixteen bytes at a time: a quote, byte 255 or a control character (below 32) is looked
  // at one by one, as most control characters (a tab) are no stop.
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i all = _mm_set1_epi8(static_cast<char>(0xff));
  const __m128i belowBlank = _mm_set1_epi8(0x1f);
  while (limit - from >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i candidates =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, all)),
                     _mm_cmpeq_epi8(_mm_min_epu8(bytes, belowBlank), bytes));
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(candidates)); mask != 0; mask &= mask - 1) {
      const unsigned char* at = from + __builtin_ctz(mask);
      if ((kByteClasses[*at] & kQuotedStop) != 0) return at;
    }
    from += 16;
  }
#endif
  while (from != limit && (kByteClasses[*from] & kQuotedStop) == 0) ++from;
  return from;
}

// The next quote in [from, end) when no byte 255 or Ctrl-Z comes before it, with the line
// feeds before it added to *lines; otherwise null. The quote is found by the C library's
// search; the bytes before it are then looked at sixteen at a time, without a branch for
// each block.
const unsigned char* plainTextEnd(const unsigned char* from, const unsigned char* end, int* lines) {
  const void* found = std::memchr(from, '"', end - from);
  if (found == nullptr) return nullptr;
  const unsigned char* close = static_cast<const unsigned char*>(found);
  int count = 0;
#ifdef __SSE2__
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i all = _mm_set1_epi8(static_cast<char>(0xff));
  const __m128i endOfText = _mm_set1_epi8(0x1a);
  while (close - from >= 16) {
    // At most 255 blocks a round, so that no count of a byte lane overflows.
    const std::size_t blocks = std::min<std::size_t>((close - from) / 16, 255);
    const unsigned char* roundEnd = from + 16 * blocks;
    __m128i feeds = _mm_setzero_si128();
    __m128i ends = _mm_setzero_si128();
    for (; from != roundEnd; from += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      feeds = _mm_sub_epi8(feeds, _mm_cmpeq_epi8(bytes, lineFeed));
      ends = _mm_or_si128(ends, _mm_or_si128(_mm_cmpeq_epi8(bytes, all), _mm_cmpeq_epi8(bytes, endOfText)));
    }
    if (_mm_movemask_epi8(ends) != 0) return nullptr;
    const __m128i sums = _mm_sad_epu8(feeds, _mm_setzero_si128());
    count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
  }
#endif
  for (; from != close; ++from) {
    if (*from == 255 || *from == 0x1A) return nullptr;
    count += *from == '\n';
  }
  *lines += count;
  return close;
}

}  // namespace

Tokenizer::Tokenizer(std::FILE* input, Diagnostics* diagnostics) : Tokenizer(std::string(), diagnostics) {
  // Straight into a buffer that is not cleared first, grown for the rare large file; one byte
  // more for the byte 0 after the input.
  std::size_t capacity = 1 << 16;
  std::size_t size = 0;
  std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(capacity + 1);
  for (;;) {
    size += std::fread(buffer.get() + size, 1, capacity - size, input);
    if (size < capacity) break;  // the end of the input, or a read error
    std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity * 2 + 1);
    std::memcpy(larger.get(), buffer.get(), size);
    buffer = std::move(larger);
    capacity *= 2;
  }
  buffer[size] = '\0';
  buffer_ = std::move(buffer);
  next_ = reinterpret_cast<const unsigned char*>(buffer_.get());
  end_ = next_ + size;
}

// A string's text is followed by a byte 0 already.
Tokenizer::Tokenizer(std::string text, Diagnostics* diagnostics)
    : input_(std::move(text)),
      next_(reinterpret_cast<const unsigned char*>(input_.data())),
      end_(next_ + input_.size()),
      diagnostics_(diagnostics) {}

std::size_t Tokenizer::assignmentsAhead() const {
  const std::string_view rest(reinterpret_cast<const char*>(next_), static_cast<std::size_t>(end_ - next_));
  std::size_t count = 0;
  for (std::size_t at = rest.find(kAssign); at != std::string_view::npos; at = rest.find(kAssign, at + kAssign.size())) {
    ++count;
  }
  return count;
}

void Tokenizer::appendRun(std::string* token, std::size_t max, unsigned char stops) {
  if (token->size() >= max) return;
  const unsigned char* run = next_;
  const unsigned char* limit = next_ + std::min<std::size_t>(end_ - next_, max - token->size());
  while (run != limit && (kByteClasses[*run] & stops) == 0) ++run;
  token->append(reinterpret_cast<const char*>(next_), run - next_);
  next_ = run;
}

void Tokenizer::skipWhite() {
  // The input ends in a byte 0, which is no white space: no test for the end is needed.
  const unsigned char* at = next_;
  int lines = 0;
#ifdef __SSE2__
  // Sixteen bytes at a time, once a second white byte shows the run is longer than the single
  // line end or blank between words. Mostly the run is blanks (indentation) before a word;
  // only line ends or tabs among them take the full test.
  if ((kByteClasses[at[0]] & kWhite) != 0 && (kByteClasses[at[1]] & kWhite) != 0) {
    const __m128i blank = _mm_set1_epi8(' ');
    while (end_ - at >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, blank))) & 0xffff;
      if (others != 0 && (kByteClasses[at[__builtin_ctz(others)]] & kWhite) != 0) {
        // White: a blank, or 9 to 13 (tab, line feed, vertical tab, form feed, carriage return).
        const __m128i controls = _mm_sub_epi8(bytes, _mm_set1_epi8(9));
        const __m128i white = _mm_or_si128(_mm_cmpeq_epi8(bytes, blank),
                                           _mm_cmpeq_epi8(_mm_min_epu8(controls, _mm_set1_epi8(4)), controls));
        others = ~static_cast<unsigned>(_mm_movemask_epi8(white)) & 0xffff;
        unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
        if (others != 0) feeds &= (others & -others) - 1;
        for (; feeds != 0; feeds &= feeds - 1) ++lines;
      }
      if (others != 0) {
        at += __builtin_ctz(others);
        if (lines != 0) diagnostics_->setLine(diagnostics_->line() + lines);
        next_ = at;
        return;
      }
      at += 16;
    }
  }
#endif
  for (; (kByteClasses[*at] & kWhite) != 0; ++at) lines += *at == '\n';
  if (lines != 0) diagnostics_->setLine(diagnostics_->line() + lines);
  next_ = at;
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

inline TokenKind Tokenizer::lookUp(const std::string& token, int flags) const {
  if ((flags & TF_COMPLIANCE) != 0 && token == "OBJECT") return COMPLIANCE_OBJECT;
  const Keyword* keyword = keywords_.find(token);
  return keyword == nullptr ? LABEL : keyword->kind;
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
  if (assignPending_) {
    assignPending_ = false;
    setToken(&token, kAssign);
    return ASSIGN;
  }
  const std::size_t max = (flags & TF_COMMENTS) != 0 ? kMaxCommentToken : kMaxToken;
  const unsigned char stops = tokenStops(flags);
  const unsigned char separators = stops & (kAlwaysSeparate | kComma | kParen);

  // The character that ended the previous token comes first. A separator stands for itself;
  // another character (a comma or parenthesis that was a separator under other flags) takes
  // the careful way.
  int c = held_;
  held_ = ' ';
  if (c == '\n') {
    diagnostics_->countLine();
  } else if (!isWhite(c) && c != '\0') {
    token.clear();
    if ((kByteClasses[c] & separators) == 0) return readToken(text, flags, c);
    token.push_back(static_cast<char>(c));
    return punctuationKind(c);
  }

  for (;;) {
    // Step 1: white space before the token, straight in the input (mostly there is none: a
    // single blank ended the word before).
    if ((kByteClasses[*next_] & kWhite) != 0) skipWhite();
    const unsigned char* start = next_;
    c = *start;
    if ((kByteClasses[c] & stops) == 0) {
      // The usual case: a word of characters that change nothing, found in one pass. A dash
      // before such a character joins on as step 2.2 settles it; "=" joins on unless it ends
      // "::=".
      const unsigned char* at = start + 1;
      for (;;) {
        at = findStop(at, stops);
        if (static_cast<std::size_t>(at - start) >= max) {
          next_ = start + max;
          setToken(&token, start, max);
          return truncateToken(text, max);
        }
        if (*at == '-' && (kByteClasses[at[1]] & stops) == 0) {
          at += 2;
          continue;
        }
        if (*at != '=') break;
        if (at - start >= 2 && at[-1] == ':' && at[-2] == ':') {
          // "::=" ends the name written against it ("IfEntry::= SEQUENCE"): the name comes
          // back now and the assignment with the next call. A quoted word keeps its "::=", so
          // a quoted text still starts with its whole first word.
          next_ = at + 1;
          if (at - start == 2) {
            setToken(&token, kAssign);
            return ASSIGN;
          }
          if (*start != '"') {
            setToken(&token, start, at - 2 - start);
            assignPending_ = true;
            const TokenKind kind = lookUp(token, flags);
            return kind == CONTINUE ? LABEL : kind;
          }
        }
        ++at;
      }
      setToken(&token, start, at - start);
      next_ = at;
      c = readByte();
      if (c == '-') return readToken(text, flags, c);
      // Step 2.3: white space, a separator or the end of the input ends the word.
      if (c != EOF) held_ = c;
      const TokenKind kind = lookUp(token, flags);
      if (kind != CONTINUE) return kind;
      // OBJECT or OCTET: one blank stands for the character that ended the word, which is
      // dropped (a line feed dropped here is not counted); the next word joins on. At the end
      // of the input the word stays as OBJECT before a blank line: "OBJECT ".
      token.push_back(' ');
      held_ = ' ';
      if (c == EOF) return LABEL;
      return readSecondWord(text, flags);
    }
    // The end of the input (the byte 0 after it) and Ctrl-Z are stops too.
    if (start == end_ || c == kEndOfTextMark) {
      next_ = end_;
      token.clear();
      return END_OF_FILE;
    }
    ++next_;
    if (c == '\0') continue;  // a byte 0 ends a token but is none itself
    if ((kByteClasses[c] & separators) != 0) {
      setToken(&token, start, 1);
      return punctuationKind(c);
    }
    if (c == '-' && *next_ == '-' && (flags & TF_COMMENTS) == 0) {
      // A comment between tokens: dropped up to its line end or the next "--".
      if (!skipComment()) {
        token.clear();
        return END_OF_FILE;
      }
      continue;
    }
    token.clear();
    return readToken(text, flags, c);
  }
}

bool Tokenizer::skipComment() {
  ++next_;  // the second dash
  for (;;) {
    next_ = findCommentStop(next_, end_);
    if (next_ == end_ || *next_ == kEndOfTextMark) {
      next_ = end_;
      return false;
    }
    const int c = readByte();
    if (c == '\n') {
      diagnostics_->countLine();
      return true;
    }
    if (c == '-' && *next_ == '-') {
      ++next_;
      return true;
    }
    // A lone carriage return or dash stays in the comment; the byte after a dash is looked
    // at as any other.
  }
}

TokenKind Tokenizer::punctuationKind(int c) {
  switch (c) {
    case ',':
      return COMMA;
    case '(':
    case ')':
      return PAREN;
    default:
      return BRACE;
  }
}

TokenKind Tokenizer::readSecondWord(std::string* text, int flags) {
  std::string& token = *text;
  const std::size_t max = (flags & TF_COMMENTS) != 0 ? kMaxCommentToken : kMaxToken;
  const unsigned char stops = tokenStops(flags);
  const int c = readByte();
  if (c != EOF && (kByteClasses[c] & stops) == 0) {
    // The usual second word (IDENTIFIER, STRING) joins in one pass when a blank, a tab or a
    // line feed ends it within the limit; anything else takes the careful way.
    const unsigned char* second = next_ - 1;
    const unsigned char* stop = next_;
    while ((kByteClasses[*stop] & stops) == 0) ++stop;
    if ((kByteClasses[*stop] & kWhite) != 0 && *stop != '\r' && token.size() + (stop - second) < max) {
      token.append(reinterpret_cast<const char*>(second), stop - second);
      held_ = *stop;
      next_ = stop + 1;
      return lookUp(token, flags);
    }
  }
  return readToken(text, flags, c);
}

TokenKind Tokenizer::readToken(std::string* text, int flags, int c) {
  std::string& token = *text;
  const bool comments = (flags & TF_COMMENTS) != 0;
  const std::size_t max = comments ? kMaxCommentToken : kMaxToken;
  const unsigned char stops = tokenStops(flags);
  int d = kNormal;
  for (;;) {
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
    if (d == kNormal && (kByteClasses[c] & stops) == 0) {
      // A character of the token, and those that follow it up to the next one that may
      // change anything (step 2.4 for each of them).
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
          return punctuationKind(c);
        } else if (c == '\n') {
          d = kNormal;
          diagnostics_->countLine();
        }
      } else if (d == kNormal) {
        // Step 2.4: a character of the token.
        token.push_back(static_cast<char>(c));
        // "::=" ends the name written against it, as in nextToken.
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
      } else {
        // A comment's text is dropped up to the next character that may end it.
        while (next_ != end_ && !mayEndComment(*next_)) ++next_;
      }
    }

    // Step 2.5: an over-long token.
    if (token.size() >= max) return truncateToken(text, max);

    // Step 2.6.
    c = readByte();
  }
}


std::optional<std::string> Tokenizer::readQuotedText() {
  std::string text;
  if (!scanQuotedText(&text)) return std::nullopt;
  return text;
}

bool Tokenizer::skipQuotedText() { return scanQuotedText(nullptr); }

bool Tokenizer::scanQuotedText(std::string* kept) {
  std::string& token = word_;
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
    // Room for the text up to the next quote at once, the indentation it drops included.
    const void* close = std::memchr(next_, '"', end_ - next_);
    const std::size_t span = close == nullptr ? end_ - next_ : static_cast<const unsigned char*>(close) - next_;
    kept->reserve(std::min(token.size() + span, kMaxQuotedText));
    kept->assign(token, 1);
    kept->push_back(' ');
  } else {
    // A text that is not kept ends at the next quote, with the line feeds before it
    // counted, unless a byte that ends the input comes first (then the careful way below
    // decides the report). Its length does not matter then: long or not, it ends there.
    int lines = 0;
    const unsigned char* close = plainTextEnd(next_, end_, &lines);
    if (close != nullptr) {
      diagnostics_->setLine(diagnostics_->line() + lines);
      next_ = close + 1;
      return true;
    }
  }
  std::size_t length = token.size();  // the first word without its quote, and the blank
  const auto atEnd = [](int c) { return c == EOF || c == 255; };
  bool full = false;
  for (;;) {
    // The characters up to the next one that needs a look join at once: a line at a time.
    // A line that ends in a line feed before the limit joins with its line feed.
    const unsigned char* limit = next_ + std::min<std::size_t>(end_ - next_, kMaxQuotedText - length);
    const unsigned char* run = findQuotedStop(next_, limit);
    const bool lineFeed = run != limit && *run == '\n';
    if (kept != nullptr) kept->append(reinterpret_cast<const char*>(next_), run - next_ + lineFeed);
    length += run - next_;
    next_ = run;
    if (length >= kMaxQuotedText) {
      full = true;
      break;
    }
    int c = lineFeed ? *next_++ : readByte();
    if (atEnd(c)) {
      diagnostics_->report(126);
      return false;
    }
    if (c == '"') break;
    if (c == '\0') continue;
    if (kept != nullptr && !lineFeed) kept->push_back(static_cast<char>(c));
    ++length;
    if (c == '\n') {
      diagnostics_->countLine();
      // Drop the indentation of the continuation line: white space up to the next line end
      // (a line feed, or CR LF, which reads as one), left for the next round.
      next_ = skipBlankRun(next_, end_);
      while ((kByteClasses[*next_] & kWhite) != 0 && *next_ != '\n' && !(*next_ == '\r' && next_[1] == '\n')) ++next_;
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
      next_ = findQuotedStop(next_, end_);
      const int c = readByte();
      if (atEnd(c) || c == '"') break;
      if (c == '\n') diagnostics_->countLine();
    }
  }
  return true;
}

bool Tokenizer::skipReference() {
  std::string& token = word_;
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
