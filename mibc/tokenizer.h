// The MIB tokenizer: bytes of a MIB file in, classified tokens out.
//
// It knows the SMIv1 and SMIv2 keywords, strips ASN.1 comments ("--" to the end of the line
// or the next "--"), counts lines in the shared Diagnostics, and with TF_COMMENTS hands
// comment text back as tokens (how trap annotation lines reach the parser). One character of
// look-ahead, the held-back character, is kept between calls.
//
// A Tokenizer reads one file; it is not safe for use from several threads.
//
// One deliberate difference from the original compiler: the held-back character belongs to
// the Tokenizer instance and starts as a space for each file, where the original kept one
// for the whole run. With a run-wide one, a parse that stopped at an error would hand the
// last character it looked at to the first token of the next import file.
//
// "::=" is a token wherever it stands, also written against the name before it
// ("IfEntry::= SEQUENCE" is IfEntry, ::=, SEQUENCE), except inside a quoted word. The end of
// the file ends the last token as white space would, so a file may end right after its END.
//
// Byte 0 in the input (MIB files are text) counts as a separator that is no token of its
// own: it ends the token before it and is otherwise dropped, also inside comments and quoted
// texts.
#ifndef QV_MIBC_TOKENIZER_H_
#define QV_MIBC_TOKENIZER_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "mibc/diagnostics.h"
#include "mibc/keyword_table.h"
#include "mibc/token_kind.h"

namespace mibc {

// Flags of nextToken, combinable.
inline constexpr int TF_COMMA = 1;       // "," is a token of its own (COMMA)
inline constexpr int TF_PARENS = 2;      // "(" and ")" are tokens of their own (PAREN)
inline constexpr int TF_COMPLIANCE = 4;  // OBJECT alone is COMPLIANCE_OBJECT
inline constexpr int TF_COMMENTS = 8;    // comment text comes back as tokens; tokens up to 1024

class Tokenizer {
 public:
  // Reads the rest of input (not owned) at once; a read error there leaves the error
  // indicator of input set and the bytes before it to be tokenized. Reports to and counts
  // lines in diagnostics (not owned).
  Tokenizer(std::FILE* input, Diagnostics* diagnostics);
  // Tokenizes text.
  Tokenizer(std::string text, Diagnostics* diagnostics);
  Tokenizer(const Tokenizer&) = delete;
  Tokenizer& operator=(const Tokenizer&) = delete;

  // Reads the next token into *text and returns its kind; END_OF_FILE with an empty text at
  // the end of the input.
  TokenKind nextToken(std::string* text, int flags = 0);

  // Reads a double-quoted text and returns it without its quotes; reports 125 or 126 and
  // returns nothing when there is none.
  std::optional<std::string> readQuotedText();

  // Reads a double-quoted text as readQuotedText does, without keeping it; false after
  // reporting 125 or 126.
  bool skipQuotedText();

  // Skips a double-quoted text (a REFERENCE clause's); reports 204 or 205 and returns false
  // when there is none.
  bool skipReference();

  // How many "::=" the text not yet read holds, in comments and texts too: about as many
  // definitions as may follow, for making room for them at once.
  std::size_t assignmentsAhead() const;

 private:
  // Reads one byte of input: 0 to 255, or EOF; CR LF comes back as one line feed, and a
  // Ctrl-Z ends the input.
  int readByte() {
    if (next_ == end_) return EOF;
    const int c = *next_++;
    return c == '\r' || c == kEndOfTextMark ? settleSpecialByte(c) : c;
  }
  // readByte's carriage return (CR LF is one line feed) and Ctrl-Z (the input ends).
  int settleSpecialByte(int c);
  // Passes over the white space ahead, counting its line feeds (CR LF is one, a lone CR
  // none, as readByte reads them).
  void skipWhite();
  // Passes over a comment whose first dash has been read, up to its line end (counted) or
  // the next "--"; false when the input ends first.
  bool skipComment();
  // Appends to *token, at once, the bytes ahead up to the next one of class stops (one that
  // may change anything), while *token stays below max.
  void appendRun(std::string* token, std::size_t max, unsigned char stops);
  // The careful way of nextToken, one character at a time from c (read already, or EOF) on,
  // with *text as the token so far: comments, dashes, "::=", OBJECT and OCTET joining.
  TokenKind readToken(std::string* text, int flags, int c);
  // After OBJECT or OCTET and its blank in *text: the word that joins on, and its kind.
  TokenKind readSecondWord(std::string* text, int flags);
  // The kind of a separator token: COMMA, PAREN or BRACE.
  static TokenKind punctuationKind(int c);
  // readQuotedText, keeping the text in *kept unless kept is null.
  bool scanQuotedText(std::string* kept);
  // The over-long token path: reports 123, skips the rest of the word, keeps max - 1
  // characters of *text.
  TokenKind truncateToken(std::string* text, std::size_t max);
  // The kind of a finished token: a keyword's, CONTINUE for OBJECT and OCTET, else LABEL.
  TokenKind lookUp(const std::string& token, int flags) const;

  static constexpr int kEndOfTextMark = 0x1A;  // Ctrl-Z

  std::string input_;                  // the text given, or
  std::unique_ptr<char[]> buffer_;      // the bytes read
  // The bytes not yet read; *end_ is a byte 0, so that a scan for a byte that stops it
  // needs no test for the end of the input.
  const unsigned char* next_;
  const unsigned char* end_;
  Diagnostics* diagnostics_;
  KeywordTable keywords_;
  // The character that ended the previous token, looked at first by the next nextToken.
  int held_ = ' ';
  // A "::=" that ended the name before it and is the next token.
  bool assignPending_ = false;
  // The first word of a quoted text, kept between calls for its room.
  std::string word_;
};

// Reads a numeric literal: a decimal integer ("12", " -3"), 'hex'H or 'binary'B. Returns false
// when text is not exactly one such number of at most 32 bits.
bool parseNumber(const std::string& text, std::int32_t* value);

}  // namespace mibc

#endif  // QV_MIBC_TOKENIZER_H_
