/*
 * Checks the keyword table, the splitting of MIB text into tokens, and the reading or skipping of
 * quoted texts, using GoogleTest. A test puts its input into a Source, which sets up a tokenizer
 * on a temporary file and sends its messages to a second one. The helpers then pull tokens until
 * END_OF_FILE, with or without line numbers, and the test compares them with a literal list. The
 * line number and the console text are mostly compared after that, since both build up as input is
 * consumed. Most cases are rows of tables, and each row runs on a Source of its own, so no
 * held-back character or line count passes between rows.
 */
#include "mibc/tokenizer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "mibc/diagnostics.h"
#include "mibc/keyword_table.h"
#include "platform/temporary_file.h"

namespace mibc {
namespace {

// --- Helpers ---

std::FILE* temporaryFileWith(const std::string& content) {
  // Returns null when no file can be opened, and the caller owns the file otherwise. The length is
  // passed to fwrite explicitly, so inputs holding byte 0 arrive whole. The rewind makes reading
  // start at the first byte, and a stream needs such a repositioning between writing and reading.
  std::FILE* file = platform::openTemporaryFile();
  if (file == nullptr) return nullptr;
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  return file;
}

// Reads from the beginning each time, so a second call returns the earlier messages again along
// with newer ones. The loop runs into the end of the file, which leaves the position there, and
// later messages are appended instead of overwriting the first ones.
std::string contentOf(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string content;
  // The character is kept in an int, because byte 255 stored in a signed char would equal EOF and
  // cut the content short.
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) content.push_back(static_cast<char>(c));
  return content;
}

// A MIB text in a temporary file, with a tokenizer on it whose messages go to a temporary
// console. The line number starts at 1, as a parse sets it.
class Source {
 public:
  // A failed open does not stop the construction, so callers ask ok() before they use the
  // tokenizer. Members are initialised in the order of their declaration, not of this list:
  // console_ must exist before diagnostics_ takes it, and diagnostics_ before the tokenizer gets
  // its address.
  explicit Source(const std::string& content)
      : input_(temporaryFileWith(content)),
        console_(platform::openTemporaryFile()),
        diagnostics_(console_),
        tokenizer_(input_, &diagnostics_) {
    diagnostics_.setLine(1);
  }
  // Source owns both files. Either may be null after a failed open, and fclose must not be given
  // null.
  ~Source() {
    if (input_ != nullptr) std::fclose(input_);
    if (console_ != nullptr) std::fclose(console_);
  }
  // A copy would close the same two files a second time, and its tokenizer would report to the
  // diagnostics of the object it was copied from.
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  bool ok() const { return input_ != nullptr && console_ != nullptr; }
  Tokenizer& tokenizer() { return tokenizer_; }
  // Grows as the tokenizer consumes line feeds, so its value depends on how far the input has been
  // read when it is asked for.
  int line() const { return diagnostics_.line(); }
  // Gives everything reported since construction, not just what the last call added.
  std::string console() { return contentOf(console_); }

 private:
  // Keep these four in this order: the files come first because the diagnostics and the tokenizer
  // are built from them.
  std::FILE* input_;
  std::FILE* console_;
  Diagnostics diagnostics_;
  Tokenizer tokenizer_;
};

struct Tok {
  TokenKind kind;
  std::string text;
  // EXPECT_EQ on vectors of tokens needs this comparison; kind and text must both match.
  bool operator==(const Tok&) const = default;
};

// Found by GoogleTest through the argument's namespace, so a failed comparison prints readable
// tokens instead of raw bytes. The kind appears as its number in the enumeration.
std::ostream& operator<<(std::ostream& out, const Tok& token) {
  return out << "{" << static_cast<int>(token.kind) << ", \"" << token.text << "\"}";
}

struct LineTok {
  TokenKind kind;
  std::string text;
  int line;  // the line number when the token came back
  bool operator==(const LineTok&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LineTok& token) {
  return out << "{" << static_cast<int>(token.kind) << ", \"" << token.text << "\", line " << token.line << "}";
}

// The tokens up to (not including) END_OF_FILE, whose text must be empty.
std::vector<Tok> tokensOf(Source& source, int flags) {
  std::vector<Tok> result;
  // Starts with a text that is not empty, so that the check at the end of the file fails if
  // nextToken leaves the string untouched, even for an empty input.
  std::string text = "garbage";
  // The bound turns a tokenizer that never reaches the end of its input into a failed test instead
  // of an endless loop.
  for (int guard = 0; guard < 100000; ++guard) {
    const TokenKind kind = source.tokenizer().nextToken(&text, flags);
    if (kind == END_OF_FILE) {
      EXPECT_EQ("", text);
      return result;
    }
    result.push_back({kind, text});
  }
  // ADD_FAILURE does not leave the function, so the tokens gathered so far are still returned and
  // show up in the caller's comparison.
  ADD_FAILURE() << "no end of file";
  return result;
}

// Works like tokensOf but does not check the text at the end of the file, and it notes the line
// after each token.
std::vector<LineTok> lineTokensOf(Source& source, int flags) {
  std::vector<LineTok> result;
  std::string text;
  for (int guard = 0; guard < 100000; ++guard) {
    const TokenKind kind = source.tokenizer().nextToken(&text, flags);
    if (kind == END_OF_FILE) return result;
    result.push_back({kind, text, source.line()});
  }
  ADD_FAILURE() << "no end of file";
  return result;
}

// Messages begin with a line feed and do not end with one, so the expected console text has to
// match from its first character. It stands for exactly one warning; a repeated one would fail the
// comparison.
std::string warning123(int line) {
  return "\nLine: " + std::to_string(line) + ": Warning: token longer than allowed maximum, truncating";
}

// --- Keyword table ---

TEST(KeywordTable, HoldsTheFixedEntries) {
  const auto entries = keywordEntries();
  ASSERT_EQ(112u, entries.size());
  std::set<std::string> texts;
  int continues = 0;
  // CONTINUE is the lowest kind the first entry may have. From there kinds may repeat, as for
  // "Counter" and "Counter32", but must not go down.
  int previousKind = CONTINUE;
  for (const Keyword& entry : entries) {
    // The stored length has to agree with the text; the table keeps the two separately, so editing
    // one can leave the other behind.
    EXPECT_EQ(static_cast<int>(std::strlen(entry.text)), entry.length) << entry.text;
    // insert reports false in its second member when the text is already in the set, which is how
    // a duplicate is noticed.
    EXPECT_TRUE(texts.insert(entry.text).second) << "duplicate " << entry.text;
    // LABEL is what a word gets when it is no keyword, and END_OF_FILE marks the end of the input,
    // so neither may belong to an entry.
    EXPECT_NE(LABEL, entry.kind) << entry.text;
    EXPECT_NE(END_OF_FILE, entry.kind) << entry.text;
    EXPECT_GE(static_cast<int>(entry.kind), previousKind) << "table order follows the kinds: " << entry.text;
    previousKind = entry.kind;
    if (entry.kind == CONTINUE) ++continues;
  }
  EXPECT_EQ(2, continues);
  EXPECT_EQ(1u, texts.count("OBJECT"));
  EXPECT_EQ(1u, texts.count("OCTET"));
}

TEST(KeywordTable, FindsEveryEntryAndNothingElse) {
  const KeywordTable table;
  for (const Keyword& entry : keywordEntries()) {
    const Keyword* found = table.find(entry.text);
    ASSERT_NE(nullptr, found) << entry.text;
    // Compares addresses, not contents: find must return a pointer to the entry in the table
    // itself, not to a copy.
    EXPECT_EQ(&entry, found);
  }
  // Near misses of real entries: other letter case, a trailing or doubled blank, a missing colon,
  // and one half of a two-word keyword. They show that a lookup needs the exact and complete text,
  // so a prefix is not enough.
  for (const char* text : {"integer", "Integer", "INTEGER32", "object", "OBJECT ", "OBJECT  IDENTIFIER", "READ-ONLY",
                           "", "#type", "TRAPSTART", "::", "{}", "IDENTIFIER", "STRING"}) {
    EXPECT_EQ(nullptr, table.find(text)) << text;
  }
}

TEST(KeywordTable, KindsOfSharedAndOwnKeywords) {
  const KeywordTable table;
  // Several spellings can share one kind, such as "current" and "mandatory". "OBJECT" and "OCTET"
  // are CONTINUE, which makes nextToken join the next word to them before it looks the text up
  // again.
  const struct {
    const char* text;
    TokenKind kind;
  } cases[] = {
      {"OBJECT", CONTINUE},
      {"OCTET", CONTINUE},
      {"INTEGER", INTEGER},
      {"Integer32", INTEGER},
      {"Counter", COUNTER},
      {"Counter32", COUNTER},
      {"Gauge", GAUGE},
      {"Gauge32", GAUGE},
      {"ACCESS", ACCESS},
      {"MAX-ACCESS", ACCESS},
      {"mandatory", MANDATORY},
      {"current", MANDATORY},
      {"{", BRACE},
      {"}", BRACE},
      {"::=", ASSIGN},
      {"OBJECT IDENTIFIER", OBJECT_IDENTIFIER},
      {"OCTET STRING", OCTET_STRING},
      {"NULL", NULL_TYPE},
      {"optional", OPTIONAL},
      {"Counter64", COUNTER64},
      {"accessible-for-notify", ACCESSIBLE_FOR_NOTIFY},
      {"TRAPSTART:", TRAPSTART_WORD},
      {"OBJECT:", OBJECT_WORD},
      {"#TYPE", HASH_TYPE},
      {"#SOURCE_ID", HASH_SOURCE_ID},
      {"TRAPEND:", TRAPEND_WORD},
      {"#SYMBOL", HASH_SYMBOL},
      {"LINE:", LINE_WORD},
      {"not-implemented", NOT_IMPLEMENTED},
      {"MacAddress", MAC_ADDRESS},
      {"TAddress", TADDRESS},
  };
  for (const auto& c : cases) {
    const Keyword* found = table.find(c.text);
    ASSERT_NE(nullptr, found) << c.text;
    EXPECT_EQ(c.kind, found->kind) << c.text;
  }
}

// Bytes count as signed values whatever the platform's plain char is: "\xff" adds -1, and "A\x80"
// gives 65 - 128 = -63. A sum over unsigned bytes would give 255 and 193.
TEST(KeywordTable, HashIsTheSumOfSignedBytes) {
  EXPECT_EQ(0, keywordHash(""));
  EXPECT_EQ('A' + 'B', keywordHash("AB"));
  EXPECT_EQ(-1, keywordHash("\xff"));
  EXPECT_EQ('A' - 128, keywordHash("A\x80"));
  // A hash may be negative, yet the bucket must lie in 0 to 31. Keeping the low five bits of -1
  // gives 31, whereas the remainder of -1 by 32 would be -1 and no valid index.
  EXPECT_EQ(31, keywordBucket(-1));
  // The single character "{" has the value 123, and 123 & 31 is 27.
  EXPECT_EQ(('{' + 0) & 31, keywordBucket(keywordHash("{")));
}

TEST(KeywordTable, ChainsHoldTheirBucketsInReverseTableOrder) {
  const KeywordTable table;
  std::size_t total = 0;
  for (int bucket = 0; bucket < KeywordTable::kBuckets; ++bucket) {
    std::vector<const Keyword*> expected;
    for (const Keyword& entry : keywordEntries()) {
      // Inserting at the front reverses the table order, so the entry that comes last in the table
      // is expected first in its chain.
      if (keywordBucket(keywordHash(entry.text)) == bucket) expected.insert(expected.begin(), &entry);
    }
    EXPECT_EQ(expected, table.chain(bucket)) << "bucket " << bucket;
    total += expected.size();
  }
  // With the chains matched one by one, this total shows that each entry landed in a bucket that
  // exists; an entry with a bucket out of range would be missing from the sum.
  EXPECT_EQ(112u, total);
  // Bucket numbers just outside the range must give an empty chain instead of reading beyond the
  // array.
  EXPECT_TRUE(table.chain(32).empty());
  EXPECT_TRUE(table.chain(-1).empty());
}

// --- nextToken ---

struct TokenCase {
  const char* name;
  // A std::string and not a C string, since some inputs contain byte 0.
  std::string input;
  int flags;
  std::vector<Tok> expected;
};

TEST(NextToken, Table) {
  // Built by count, because a string literal turned into a std::string stops at its first byte 0.
  const std::string nul(1, '\0');
  // "OBJECT" swallows the one character that ended it and puts a blank in its place. So
  // "OBJECT\nIDENTIFIER" becomes a keyword, "OBJECT{a}" loses its brace, and in "OBJECT
  // IDENTIFIER" the second blank ends the joined word at once, which leaves "OBJECT " as a label.
  // Two dashes open a comment and two more or a line feed close it; a comment inside a word
  // vanishes and the word goes on, so "a--comment\nb" is "ab". With TF_COMMENTS the comment's text
  // becomes a token instead.
  const TokenCase cases[] = {
      // Assignment.
      {"assign between blanks", " ::= ", 0, {{ASSIGN, "::="}}},
      {"assign then brace", "::={\n", 0, {{ASSIGN, "::="}, {BRACE, "{"}}},
      {"assign ends the word before it", "a::=b ", 0, {{LABEL, "a"}, {ASSIGN, "::="}, {LABEL, "b"}}},
      {"assign against a type name",
       "IfEntry::= SEQUENCE {",
       0,
       {{LABEL, "IfEntry"}, {ASSIGN, "::="}, {SEQUENCE, "SEQUENCE"}, {BRACE, "{"}}},
      {"assign against both sides", "x::={", 0, {{LABEL, "x"}, {ASSIGN, "::="}, {BRACE, "{"}}},
      {"assign before a word", "::=b ", 0, {{ASSIGN, "::="}, {LABEL, "b"}}},
      {"assign after a keyword",
       "OBJECT IDENTIFIER::= ",
       0,
       {{OBJECT_IDENTIFIER, "OBJECT IDENTIFIER"}, {ASSIGN, "::="}}},
      {"assign stays inside a quoted word", "\"a::=b\" ", 0, {{LABEL, "\"a::=b\""}}},
      {"colons without equals stay", "a::b a:= ", 0, {{LABEL, "a::b"}, {LABEL, "a:="}}},
      // Two-word keywords.
      {"object identifier", "OBJECT IDENTIFIER ", 0, {{OBJECT_IDENTIFIER, "OBJECT IDENTIFIER"}}},
      {"object tab identifier", "OBJECT\tIDENTIFIER ", 0, {{OBJECT_IDENTIFIER, "OBJECT IDENTIFIER"}}},
      {"object line feed identifier", "OBJECT\nIDENTIFIER ", 0, {{OBJECT_IDENTIFIER, "OBJECT IDENTIFIER"}}},
      {"object two blanks identifier", "OBJECT  IDENTIFIER ", 0, {{LABEL, "OBJECT "}, {LABEL, "IDENTIFIER"}}},
      {"octet string", "OCTET STRING\n", 0, {{OCTET_STRING, "OCTET STRING"}}},
      {"object then other word", "OBJECT foo ", 0, {{LABEL, "OBJECT foo"}}},
      {"object at end of line before blank line", "OBJECT \n", 0, {{LABEL, "OBJECT "}}},
      {"continue drops the separator that ended the word", "OBJECT{a} ", 0, {{LABEL, "OBJECT a"}, {BRACE, "}"}}},
      {"object alone with compliance", "OBJECT foo ", TF_COMPLIANCE, {{COMPLIANCE_OBJECT, "OBJECT"}, {LABEL, "foo"}}},
      {"compliance object before identifier",
       "OBJECT IDENTIFIER ",
       TF_COMPLIANCE,
       {{COMPLIANCE_OBJECT, "OBJECT"}, {LABEL, "IDENTIFIER"}}},
      {"compliance leaves octet string", "OCTET STRING ", TF_COMPLIANCE, {{OCTET_STRING, "OCTET STRING"}}},
      {"syntax with parens as text",
       "SYNTAX OCTET STRING (SIZE (0..255))\n",
       0,
       {{SYNTAX, "SYNTAX"}, {OCTET_STRING, "OCTET STRING"}, {LABEL, "(SIZE"}, {LABEL, "(0..255))"}}},
      {"syntax with paren tokens",
       "OCTET STRING (SIZE (0..255))\n",
       TF_PARENS,
       {{OCTET_STRING, "OCTET STRING"},
        {PAREN, "("},
        {LABEL, "SIZE"},
        {PAREN, "("},
        {LABEL, "0..255"},
        {PAREN, ")"},
        {PAREN, ")"}}},
      // Keyword kinds.
      {"shared and own kinds",
       "Integer32 current optional integer INTEGER Counter32 Gauge MAX-ACCESS NULL\n",
       0,
       {{INTEGER, "Integer32"},
        {MANDATORY, "current"},
        {OPTIONAL, "optional"},
        {LABEL, "integer"},
        {INTEGER, "INTEGER"},
        {COUNTER, "Counter32"},
        {GAUGE, "Gauge"},
        {ACCESS, "MAX-ACCESS"},
        {NULL_TYPE, "NULL"}}},
      {"module header",
       "IF-MIB DEFINITIONS ::= BEGIN\nEND\n",
       0,
       {{LABEL, "IF-MIB"}, {DEFINITIONS, "DEFINITIONS"}, {ASSIGN, "::="}, {BEGIN, "BEGIN"}, {END, "END"}}},
      {"reserved words outside comments",
       "#TYPE TRAPSTART: LINE: ",
       0,
       {{HASH_TYPE, "#TYPE"}, {TRAPSTART_WORD, "TRAPSTART:"}, {LINE_WORD, "LINE:"}}},
      {"quoted word is a label", "\"abc\" ", 0, {{LABEL, "\"abc\""}}},
      {"semicolon stays on its word", "ifIndex; ", 0, {{LABEL, "ifIndex;"}}},
      // Dashes and comments.
      {"single dash is ordinary", "read-only ", 0, {{READ_ONLY, "read-only"}}},
      {"leading dash", "-x ", 0, {{LABEL, "-x"}}},
      {"dash alone", "- ", 0, {{LABEL, "-"}}},
      {"trailing dash", "a- b ", 0, {{LABEL, "a-"}, {LABEL, "b"}}},
      {"dash before separator", "a-{", 0, {{LABEL, "a-"}, {BRACE, "{"}}},
      {"negative number", "-1 ", 0, {{LABEL, "-1"}}},
      {"comment inside a word", "a--comment\nb ", 0, {{LABEL, "ab"}}},
      {"comment after a word", "foo -- comment {x}\nbar ", 0, {{LABEL, "foo"}, {LABEL, "bar"}}},
      {"comment ended by dashes", "a -- x -- b ", 0, {{LABEL, "a"}, {LABEL, "b"}}},
      {"empty comment ended by dashes", "----x ", 0, {{LABEL, "x"}}},
      {"single dash inside a comment", "-- a-b\nc ", 0, {{LABEL, "c"}}},
      {"three dashes", "---x\ny ", 0, {{LABEL, "y"}}},
      {"comment to end of file", "a -- no line feed", 0, {{LABEL, "a"}}},
      {"only comments", "-- one\n-- two\n", 0, {}},
      // Comments as tokens.
      {"annotation line", "  --#SUMMARY Link-up on port\n", TF_COMMENTS, {{LABEL, "#SUMMARY Link-up on port"}}},
      {"comment ended by dashes as token", "-- text -- more\n", TF_COMMENTS, {{LABEL, " text "}, {LABEL, "more"}}},
      {"annotation keyword alone", "--#TYPE\n", TF_COMMENTS, {{HASH_TYPE, "#TYPE"}}},
      {"empty comment gives no token", "--\nfoo\n", TF_COMMENTS, {{LABEL, "foo"}}},
      {"separators inside a comment", "x -- a {b} c\n", TF_COMMENTS, {{LABEL, "x"}, {LABEL, " a {b} c"}}},
      {"comment joins the word before it", "ab--cd\nef\n", TF_COMMENTS, {{LABEL, "abcd"}, {LABEL, "ef"}}},
      {"comment lines in a row",
       "--#SEVERITY MINOR\n--#GENERIC 6\n::=",
       TF_COMMENTS,
       {{LABEL, "#SEVERITY MINOR"}, {LABEL, "#GENERIC 6"}, {ASSIGN, "::="}}},
      {"dash at comment end", "--a-\nb\n", TF_COMMENTS, {{LABEL, "a-"}, {LABEL, "b"}}},
      // Separators.
      {"comma is text without the flag", "up(1), down(2)\n", 0, {{LABEL, "up(1),"}, {LABEL, "down(2)"}}},
      {"comma token", "up(1), down(2)\n", TF_COMMA, {{LABEL, "up(1)"}, {COMMA, ","}, {LABEL, "down(2)"}}},
      {"enumeration",
       "{up(1),down(2)}",
       TF_COMMA | TF_PARENS,
       {{BRACE, "{"},
        {LABEL, "up"},
        {PAREN, "("},
        {LABEL, "1"},
        {PAREN, ")"},
        {COMMA, ","},
        {LABEL, "down"},
        {PAREN, "("},
        {LABEL, "2"},
        {PAREN, ")"},
        {BRACE, "}"}}},
      {"braces always separate", "a{b}c\n", 0, {{LABEL, "a"}, {BRACE, "{"}, {LABEL, "b"}, {BRACE, "}"}, {LABEL, "c"}}},
      {"registration", "{ iso 3 }\n", 0, {{BRACE, "{"}, {LABEL, "iso"}, {LABEL, "3"}, {BRACE, "}"}}},
      // End of file.
      {"last word without line feed", "BEGIN\nEND", 0, {{BEGIN, "BEGIN"}, {END, "END"}}},
      {"last word ends in a dash", "a-", 0, {{LABEL, "a-"}}},
      {"last word before a comment", "a--x", 0, {{LABEL, "a"}}},
      {"last word starts a two-word keyword", "OBJECT", 0, {{LABEL, "OBJECT "}}},
      {"last assign", "x ::=", 0, {{LABEL, "x"}, {ASSIGN, "::="}}},
      {"last comment as token", "--#TYPE", TF_COMMENTS, {{HASH_TYPE, "#TYPE"}}},
      {"last word with line feed", "END\n", 0, {{END, "END"}}},
      {"empty input", "", 0, {}},
      {"blank input", " \t\r\n\v\f ", 0, {}},
      {"carriage returns are white space", "foo\r\nbar\r\n", 0, {{LABEL, "foo"}, {LABEL, "bar"}}},
      {"ctrl-z ends the input", "END\r\n\x1a", 0, {{END, "END"}}},
      {"ctrl-z ends the last word", "a b\x1a c\n", 0, {{LABEL, "a"}, {LABEL, "b"}}},
      // Byte 0.
      {"byte 0 separates", "a" + nul + "b c" + nul + "\n", 0, {{LABEL, "a"}, {LABEL, "b"}, {LABEL, "c"}}},
      {"byte 0 alone", nul + nul + "x ", 0, {{LABEL, "x"}}},
      {"byte 0 in a comment token", "--a" + nul + "b\n", TF_COMMENTS, {{LABEL, "ab"}}},
  };
  for (const TokenCase& c : cases) {
    // Adds the name of the row to failure messages, as the line of the check is the same for all
    // of them.
    SCOPED_TRACE(c.name);
    Source source(c.input);
    // Ends the whole test when a temporary file could not be opened, because the tokenizer would
    // then work on a null file.
    ASSERT_TRUE(source.ok());
    EXPECT_EQ(c.expected, tokensOf(source, c.flags));
    // Checked after the input has been drained, so a warning raised anywhere in it is caught.
    EXPECT_EQ("", source.console());
  }
}

struct LineCase {
  const char* name;
  std::string input;
  std::vector<LineTok> expected;
  int lastLine;  // the line number at the end of the input
  // Defaults to no message, so only rows that expect a warning give this field.
  std::string console = "";
};

// Words, white space and comments are scanned many bytes at once; these meet the bytes that
// change something (line ends, byte 0, Ctrl-Z, dashes, "=") inside and at the end of a run,
// and at the end of the input.
TEST(NextToken, RunsMeetTheBytesThatChangeSomething) {
  const std::string nul(1, '\0');
  const auto blanks = [](int n) { return std::string(n, ' '); };
  const LineCase cases[] = {
      {"line feeds in a long white run",
       "a" + blanks(17) + "\n" + blanks(20) + "\n\nb\n",
       {{LABEL, "a", 1}, {LABEL, "b", 4}},
       5},
      {"CR LF at the end of a long white run", "a" + blanks(16) + "\r\nb\n", {{LABEL, "a", 1}, {LABEL, "b", 2}}, 3},
      {"lone CR before CR LF", "a\r\r\nb", {{LABEL, "a", 1}, {LABEL, "b", 2}}, 2},
      {"white run up to the end of the input", "x" + blanks(40), {{LABEL, "x", 1}}, 1},
      {"Ctrl-Z in a long white run", "x" + blanks(20) + "\x1a y\n", {{LABEL, "x", 1}}, 1},
      {"Ctrl-Z right after a word", "ab\x1a cd\n", {{LABEL, "ab", 1}}, 1},
      {"byte 0 in a long white run", "a" + blanks(20) + nul + "   b", {{LABEL, "a", 1}, {LABEL, "b", 1}}, 1},
      {"word up to the end of the input", "abcdefghi", {{LABEL, "abcdefghi", 1}}, 1},
      {"long comment ends at its line feed", "-- " + std::string(40, 'c') + "\nx", {{LABEL, "x", 2}}, 2},
      {"lone CR inside a comment", "-- a\rb\nx", {{LABEL, "x", 2}}, 2},
      {"CR LF ends a comment", "-- a\r\nx", {{LABEL, "x", 2}}, 2},
      {"comment ended by dashes after a block", "--" + std::string(14, 'c') + "--x", {{LABEL, "x", 1}}, 1},
      {"single dashes inside a comment", "-- a - b -\n-x\n", {{LABEL, "-x", 2}}, 3},
      {"Ctrl-Z inside a comment", "-- a\x1a\nx\n", {}, 1},
      {"comment up to the end of the input after a dash", "a -- b -", {{LABEL, "a", 1}}, 1},
      {"dashes inside words",
       "read-only a-b-c a-\n",
       {{READ_ONLY, "read-only", 1}, {LABEL, "a-b-c", 1}, {LABEL, "a-", 1}},
       2},
      {"dash before Ctrl-Z", "ab-\x1a", {{LABEL, "ab-", 1}}, 1},
      {"equals signs inside words",
       "a=b a==b x=::=y :=\n",
       {{LABEL, "a=b", 1}, {LABEL, "a==b", 1}, {LABEL, "x=", 1}, {ASSIGN, "::=", 1}, {LABEL, "y", 1}, {LABEL, ":=", 1}},
       2},
      {"OBJECT before CR LF",
       "OBJECT\r\nIDENTIFIER x\n",
       {{OBJECT_IDENTIFIER, "OBJECT IDENTIFIER", 1}, {LABEL, "x", 1}},
       2},
      {"OBJECT before Ctrl-Z", "OBJECT\x1a", {{LABEL, "OBJECT ", 1}}, 1},
      {"second word before CR LF", "OCTET STRING\r\nx", {{OCTET_STRING, "OCTET STRING", 1}, {LABEL, "x", 2}}, 2},
      {"second word up to the token limit",
       "OBJECT " + std::string(248, 'x') + " y",
       {{LABEL, "OBJECT " + std::string(248, 'x'), 1}, {LABEL, "y", 1}},
       1},
      {"second word past the token limit",
       "OBJECT " + std::string(249, 'x') + " y",
       {{LABEL, "OBJECT " + std::string(248, 'x'), 1}, {LABEL, "y", 1}},
       1,
       warning123(1)},
      // The limit comes first: the name and its "::" are 256 characters.
      {"name against an assignment at the token limit",
       std::string(254, 'a') + "::= x\n",
       {{LABEL, std::string(254, 'a') + ":", 1}, {LABEL, "x", 1}},
       2,
       warning123(1)},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Source source(c.input);
    ASSERT_TRUE(source.ok());
    EXPECT_EQ(c.expected, lineTokensOf(source, 0));
    // Has to follow lineTokensOf, which reads to the end of the input; before that the count would
    // still be at its start.
    EXPECT_EQ(c.lastLine, source.line());
    EXPECT_EQ(c.console, source.console());
  }
}

TEST(NextToken, EveryKeywordComesBackWithItsKind) {
  for (const Keyword& entry : keywordEntries()) {
    // "OBJECT" or "OCTET" before a line feed would go on to a second word and come back as a label
    // with a trailing blank, so these two cannot pass the check below.
    if (entry.kind == CONTINUE) continue;
    SCOPED_TRACE(entry.text);
    Source source(std::string(entry.text) + "\n");
    ASSERT_TRUE(source.ok());
    // The extra parentheses keep the preprocessor from splitting the argument at the comma inside
    // the braces.
    EXPECT_EQ((std::vector<Tok>{{entry.kind, entry.text}}), tokensOf(source, 0));
  }
}

TEST(NextToken, CountsLines) {
  {
    Source source("a\nb\n\n  c -- comment\n-- whole line\nd\n");
    EXPECT_EQ((std::vector<LineTok>{{LABEL, "a", 1}, {LABEL, "b", 2}, {LABEL, "c", 4}, {LABEL, "d", 6}}),
              lineTokensOf(source, 0));
    EXPECT_EQ(7, source.line());
  }
  {
    // The line feed that OBJECT's blank stands for is not counted.
    Source source("OBJECT\nIDENTIFIER\nx\n");
    EXPECT_EQ((std::vector<LineTok>{{OBJECT_IDENTIFIER, "OBJECT IDENTIFIER", 1}, {LABEL, "x", 2}}),
              lineTokensOf(source, 0));
    // Three line feeds counted from 1 would give 4; the swallowed one leaves 3, and "x" is
    // reported one line too low for the same reason.
    EXPECT_EQ(3, source.line());
  }
  {
    Source source("--a\n--b\nc\n");
    // A comment token is reported on its own line, so the line feed that closes it is held back
    // like the one after a word.
    EXPECT_EQ((std::vector<LineTok>{{LABEL, "a", 1}, {LABEL, "b", 2}, {LABEL, "c", 3}}),
              lineTokensOf(source, TF_COMMENTS));
    EXPECT_EQ(4, source.line());
  }
  {
    Source source("a--x\nb\nc -- y -- d\n");
    EXPECT_EQ((std::vector<LineTok>{{LABEL, "ab", 2}, {LABEL, "c", 3}, {LABEL, "d", 3}}), lineTokensOf(source, 0));
    EXPECT_EQ(4, source.line());
  }
  {
    // A file may end right after its last word.
    Source source("x\n\nEND");
    EXPECT_EQ((std::vector<LineTok>{{LABEL, "x", 1}, {END, "END", 3}}), lineTokensOf(source, 0));
    // No line feed follows END, so the count stays at the line of the last word.
    EXPECT_EQ(3, source.line());
  }
  {
    // The line feed after a "::=" written against a name is counted once.
    Source source("a::=\nb\n");
    EXPECT_EQ((std::vector<LineTok>{{LABEL, "a", 1}, {ASSIGN, "::=", 1}, {LABEL, "b", 2}}), lineTokensOf(source, 0));
    EXPECT_EQ(3, source.line());
  }
}

TEST(NextToken, CrLfLineEndsReadAsLineFeeds) {
  Source source("a\r\n  --#TYPE\r\nb\r\n");
  EXPECT_EQ((std::vector<LineTok>{{LABEL, "a", 1}, {HASH_TYPE, "#TYPE", 2}, {LABEL, "b", 3}}),
            lineTokensOf(source, TF_COMMENTS));
  Source text("\"one two\r\n   lines\"\r\n");
  // Inside a quoted text the carriage return before the line feed and the indentation after it are
  // both dropped. value_or turns a failed read into a plain mismatch instead of an access to an
  // empty optional.
  EXPECT_EQ("one two\nlines", text.tokenizer().readQuotedText().value_or("<none>"));
}

TEST(NextToken, OverLongWordIsTruncatedWithWarning) {
  Source source("BEGIN\n" + std::string(300, 'x') + " next\n");
  // Of the 300 characters 255 are kept and 45 skipped, and the word after the blank is read
  // normally.
  EXPECT_EQ((std::vector<Tok>{{BEGIN, "BEGIN"}, {LABEL, std::string(255, 'x')}, {LABEL, "next"}}), tokensOf(source, 0));
  EXPECT_EQ(warning123(2), source.console());
}

TEST(NextToken, OverLongWordSkipsTheRestOfTheWordEvenPastSeparators) {
  Source source(std::string(260, 'x') + "{y}z\nnext\n");
  // Once a word is too long, input is skipped up to the next white space, so the braces and "y"
  // and "z" yield no tokens although they would normally separate.
  EXPECT_EQ((std::vector<Tok>{{LABEL, std::string(255, 'x')}, {LABEL, "next"}}), tokensOf(source, 0));
  EXPECT_EQ(warning123(1), source.console());
  // Two line feeds counted from 1 give 3, so the line feed that stops the skipping is still
  // counted.
  EXPECT_EQ(3, source.line());
}

TEST(NextToken, LongestWordIs255Characters) {
  {
    // Exactly at the limit: nothing is lost and no warning may appear. The next block adds one
    // character and gets both.
    Source source(std::string(255, 'a') + " b\n");
    EXPECT_EQ((std::vector<Tok>{{LABEL, std::string(255, 'a')}, {LABEL, "b"}}), tokensOf(source, 0));
    EXPECT_EQ("", source.console());
  }
  {
    Source source(std::string(256, 'a') + " b\n");
    EXPECT_EQ((std::vector<Tok>{{LABEL, std::string(255, 'a')}, {LABEL, "b"}}), tokensOf(source, 0));
    EXPECT_EQ(warning123(1), source.console());
  }
  {
    // The settled dash and the character after it both land beyond the limit.
    Source source(std::string(255, 'a') + "-b c\n");
    // A dash is settled once the next character shows that no comment begins, so two characters
    // are added at a time here. They must still cause a single warning.
    EXPECT_EQ((std::vector<Tok>{{LABEL, std::string(255, 'a')}, {LABEL, "c"}}), tokensOf(source, 0));
    EXPECT_EQ(warning123(1), source.console());
  }
  {
    Source source(std::string(300, 'a'));
    // The skipping has to stop at the end of the input as well, where no white space follows.
    EXPECT_EQ((std::vector<Tok>{{LABEL, std::string(255, 'a')}}), tokensOf(source, 0));
    EXPECT_EQ(warning123(1), source.console());
  }
}

TEST(NextToken, CommentTokensMayHold1023Characters) {
  {
    Source source("--" + std::string(1023, 'c') + "\nx\n");
    // With TF_COMMENTS the limit rises from 255 to 1023 characters; this is the longest text that
    // passes without a warning.
    EXPECT_EQ((std::vector<Tok>{{LABEL, std::string(1023, 'c')}, {LABEL, "x"}}), tokensOf(source, TF_COMMENTS));
    EXPECT_EQ("", source.console());
  }
  {
    Source source("--" + std::string(1100, 'c') + "\nx\n");
    EXPECT_EQ((std::vector<Tok>{{LABEL, std::string(1023, 'c')}, {LABEL, "x"}}), tokensOf(source, TF_COMMENTS));
    EXPECT_EQ(warning123(1), source.console());
  }
  {
    // Without TF_COMMENTS the same word is cut at 255.
    Source source(std::string(1000, 'w') + "\n");
    EXPECT_EQ((std::vector<Tok>{{LABEL, std::string(255, 'w')}}), tokensOf(source, 0));
  }
}

TEST(NextToken, FlagsApplyPerCall) {
  // Each call below passes its own flags, so the same kind of input is split in different ways:
  // the comma after "a" is a token, while "c,d" stays one word. Likewise the first "OBJECT" stands
  // alone under TF_COMPLIANCE and the second is joined to "y".
  Source source("a,b c,d OBJECT x OBJECT y\n");
  std::string text;
  EXPECT_EQ(LABEL, source.tokenizer().nextToken(&text, TF_COMMA));
  EXPECT_EQ("a", text);
  // The comma ended "a" in the call before and was held back, so this call returns it without
  // reading a new word first.
  EXPECT_EQ(COMMA, source.tokenizer().nextToken(&text, TF_COMMA));
  EXPECT_EQ(LABEL, source.tokenizer().nextToken(&text, 0));
  EXPECT_EQ("b", text);
  EXPECT_EQ(LABEL, source.tokenizer().nextToken(&text, 0));
  EXPECT_EQ("c,d", text);
  EXPECT_EQ(COMPLIANCE_OBJECT, source.tokenizer().nextToken(&text, TF_COMPLIANCE));
  EXPECT_EQ(LABEL, source.tokenizer().nextToken(&text, 0));
  EXPECT_EQ("x", text);
  EXPECT_EQ(LABEL, source.tokenizer().nextToken(&text, 0));
  EXPECT_EQ("OBJECT y", text);
  EXPECT_EQ(END_OF_FILE, source.tokenizer().nextToken(&text, 0));
  EXPECT_EQ("", text);
  // Asking again after the end must give END_OF_FILE again.
  EXPECT_EQ(END_OF_FILE, source.tokenizer().nextToken(&text, 0));
}

TEST(NextToken, HeldBackCharacterBelongsToTheInstance) {
  // The first parse stops right after "abc", holding back the brace that ended it.
  Source first("abc{def}\n");
  std::string text;
  EXPECT_EQ(LABEL, first.tokenizer().nextToken(&text, 0));
  EXPECT_EQ("abc", text);
  // A tokenizer on the next file starts with a blank, not with the brace.
  Source second("xyz\n");
  // Both tokenizers are alive at this point. If they shared the held-back character, a brace would
  // come back before "xyz".
  EXPECT_EQ((std::vector<Tok>{{LABEL, "xyz"}}), tokensOf(second, 0));
  // The first one still has its brace.
  EXPECT_EQ(BRACE, first.tokenizer().nextToken(&text, 0));
  EXPECT_EQ("{", text);
}

// --- readQuotedText ---

struct QuotedCase {
  const char* name;
  std::string input;
  // An empty optional means the read failed, while an empty string is a valid result: "\"\"" is a
  // quoted text without characters.
  std::optional<std::string> expected;
  std::string console;
  // Shows where reading stopped, and on which line, which the returned text alone cannot tell.
  std::vector<LineTok> after;  // the tokens that follow
};

TEST(ReadQuotedText, Table) {
  // Longer than the 4096 characters that a quoted text may keep. The rows put "a " before it,
  // which takes 2, so 4094 of its characters fit.
  const std::string longWord(5000, 'x');
  const std::string nul(1, '\0');
  // The opening quote comes in with a first word read like a token, and the rest is read as raw
  // text. If the first word already holds the closing quote, what is attached after it is dropped,
  // so "\"abc\"def" gives "abc". Text beyond 4096 characters is passed over without a message up
  // to the closing quote. Byte 255 and Ctrl-Z both end an open text with an error, but tokens can
  // still be read after byte 255 and none after Ctrl-Z.
  const QuotedCase cases[] = {
      {"one word", "\"abc\" next\n", "abc", "", {{LABEL, "next", 1}}},
      {"two words", "\"two words\" next\n", "two words", "", {{LABEL, "next", 1}}},
      {"empty", "\"\" next\n", "", "", {{LABEL, "next", 1}}},
      {"first word runs on after its quote", "\"abc\"def x\n", "abc", "", {{LABEL, "x", 1}}},
      {"assign inside the text", "\"a::=b c::=d\" x\n", "a::=b c::=d", "", {{LABEL, "x", 1}}},
      {"text at the end of the file", "\"last\"", "last", "", {}},
      {"several lines",
       "\"first line\n    second line\n\t third\" next\n",
       "first line\nsecond line\nthird",
       "",
       {{LABEL, "next", 3}}},
      {"blank lines and indentation inside",
       "\"a b\n\n   c  d\n\" x\n",
       "a b\n\nc  d\n",
       "",
       {{LABEL, "x", 4}}},
      {"quote alone as first word", "\" lead\" x\n", " lead", "", {{LABEL, "x", 1}}},
      // The blank stands for the line feed that ended the first word; that line feed stays
      // held back and is counted by the next token, and the next line keeps its indentation.
      {"first word ends the line", "\"first\n   second\" x\n", "first    second", "", {{LABEL, "x", 2}}},
      {"not quoted",
       "abc next\n",
       std::nullopt,
       "\nLine: 1: Error defining quoted text: expected opening quote, found abc",
       {{LABEL, "next", 1}}},
      {"keyword instead of text",
       "::= { x }\n",
       std::nullopt,
       "\nLine: 1: Error defining quoted text: expected opening quote, found ::=",
       {{BRACE, "{", 1}, {LABEL, "x", 1}, {BRACE, "}", 1}}},
      {"end of file instead of text",
       "  \n",
       std::nullopt,
       "\nLine: 2: Error defining quoted text: expected opening quote, found ",
       {}},
      {"missing closing quote",
       "\"never closed\nat all\n",
       std::nullopt,
       "\nLine: 3: Error defining quoted text: missing closing quote",
       {}},
      {"byte 255 ends the file",
       "\"abc def\xff more\" x\n",
       std::nullopt,
       "\nLine: 1: Error defining quoted text: missing closing quote",
       {{LABEL, "more\"", 1}, {LABEL, "x", 1}}},
      {"byte 0 is dropped", "\"a b" + nul + "c\" x\n", "a bc", "", {{LABEL, "x", 1}}},
      {"too long", "\"a " + longWord + "\nmore\" next\n", "a " + longWord.substr(0, 4094), "", {{LABEL, "next", 2}}},
      {"exactly 4096", "\"a " + longWord.substr(0, 4094) + "\" next\n", "a " + longWord.substr(0, 4094), "",
       {{LABEL, "next", 1}}},
      {"4095", "\"a " + longWord.substr(0, 4093) + "\" next\n", "a " + longWord.substr(0, 4093), "",
       {{LABEL, "next", 1}}},
      {"too long up to the end of file", "\"a " + longWord, "a " + longWord.substr(0, 4094), "", {}},
      // Texts are scanned many bytes at once, up to a byte that needs a look.
      {"CR LF lines and indentation with tabs",
       "\"a b\r\n\t  c\r\n   \r\n d\" x\n",
       "a b\nc\n\nd",
       "",
       {{LABEL, "x", 4}}},
      {"indentation longer than a block",
       "\"a b\n" + std::string(20, ' ') + "\t c\" x\n",
       "a b\nc",
       "",
       {{LABEL, "x", 2}}},
      {"lone CR and tab inside a line", "\"a b\rc\td\" x\n", "a b\rc\td", "", {{LABEL, "x", 1}}},
      {"byte 0 starts a continuation line", "\"a b\n" + nul + " c\" x\n", "a b\n c", "", {{LABEL, "x", 2}}},
      {"quote after a block",
       "\"a " + std::string(30, 'y') + "\" x\n",
       "a " + std::string(30, 'y'),
       "",
       {{LABEL, "x", 1}}},
      {"Ctrl-Z ends the input inside a text",
       "\"a b " + std::string(20, 'y') + "\x1a c\" x\n",
       std::nullopt,
       "\nLine: 1: Error defining quoted text: missing closing quote",
       {}},
      {"byte 255 in a long text",
       "\"a b " + std::string(20, 'y') + "\xff more\" x\n",
       std::nullopt,
       "\nLine: 1: Error defining quoted text: missing closing quote",
       {{LABEL, "more\"", 1}, {LABEL, "x", 1}}},
      {"Ctrl-Z after the text", "\"a b\n c\" \x1a x\n", "a b\nc", "", {}},
  };
  for (const QuotedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Source source(c.input);
    ASSERT_TRUE(source.ok());
    const std::optional<std::string> text = source.tokenizer().readQuotedText();
    EXPECT_EQ(c.expected, text);
    // Compared before the remaining tokens are read, so it holds just what the quoted text itself
    // reported.
    EXPECT_EQ(c.console, source.console());
    // Goes on with the same tokenizer, so a quoted text that consumed too much or too little shows
    // up as a wrong token or a wrong line here.
    EXPECT_EQ(c.after, lineTokensOf(source, 0));

    // A text that is only skipped ends where a kept one does, with the same reports.
    Source skipped(c.input);
    ASSERT_TRUE(skipped.ok());
    EXPECT_EQ(c.expected.has_value(), skipped.tokenizer().skipQuotedText());
    EXPECT_EQ(c.console, skipped.console());
    EXPECT_EQ(c.after, lineTokensOf(skipped, 0));
  }
}

// --- skipReference ---

struct ReferenceCase {
  const char* name;
  std::string input;
  // The text of a reference is not returned, so success or failure is the sole result.
  bool expected;
  std::string console;
  std::vector<LineTok> after;
};

TEST(SkipReference, Table) {
  // A first word without an opening quote is consumed along with the error, so "RFC" does not
  // appear among the tokens that follow. An empty reference counts as success. The messages name
  // REFERENCE and, unlike those of readQuotedText, leave out the word that was found.
  const ReferenceCase cases[] = {
      {"one word", "\"RFC1213\" next\n", true, "", {{LABEL, "next", 1}}},
      {"several words", "\"RFC 1213, section 6\" next\n", true, "", {{LABEL, "next", 1}}},
      {"empty", "\"\" next\n", true, "", {{LABEL, "next", 1}}},
      {"quote alone", "\" x\" next\n", true, "", {{LABEL, "next", 1}}},
      {"several lines", "\"spread\n  over\n  lines\" next\n", true, "", {{LABEL, "next", 3}}},
      {"not quoted",
       "RFC next\n",
       false,
       "\nLine: 1: Error defining REFERENCE: Missing REFERENCE text",
       {{LABEL, "next", 1}}},
      // The line feed that ended the first word is still held back, so not yet counted.
      {"missing closing quote",
       "\"unterminated\ntext\n",
       false,
       "\nLine: 2: Error defining REFERENCE: missing closing quote",
       {}},
  };
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Source source(c.input);
    ASSERT_TRUE(source.ok());
    EXPECT_EQ(c.expected, source.tokenizer().skipReference());
    EXPECT_EQ(c.console, source.console());
    // Reading on after a failure must work too: the row without quotes still finds "next", and the
    // unclosed text has used up its whole input.
    EXPECT_EQ(c.after, lineTokensOf(source, 0));
  }
}

}  // namespace
}  // namespace mibc
