// The MIB keywords: a fixed table of {text, length, kind} and its 32-bucket hash.
//
// The table holds 112 entries: the 110 keywords of SMIv1, SMIv2 and the compiler's own
// reserved words, plus OBJECT and OCTET with kind CONTINUE (they start the two-word keywords
// OBJECT IDENTIFIER and OCTET STRING). A text's hash is the sum of its bytes taken as signed
// 8-bit values; its bucket is the low 5 bits of the hash. Lookup is case-sensitive, so
// "integer" is not a keyword; since every text is in the table once, it goes through a
// table of its own that finds a text (or its absence) with fewer comparisons than the
// buckets, and comes to the same entry.
#ifndef QV_MIBC_KEYWORD_TABLE_H_
#define QV_MIBC_KEYWORD_TABLE_H_

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "mibc/token_kind.h"

namespace mibc {

struct Keyword {
  const char* text;
  int length;  // of text, without the terminator
  TokenKind kind;
};

// The fixed keyword table in table order (ordered by kind).
std::span<const Keyword> keywordEntries();

// The sum of the bytes of text, each taken as a signed 8-bit value.
int keywordHash(std::string_view text);

// The bucket of a hash: its low 5 bits.
constexpr int keywordBucket(int hash) { return hash & 0x1f; }

// The keyword table hashed into its buckets; each entry is pushed on the front of its
// bucket's chain in table order. The chains and the lookup slots are built by the compiler,
// so a table costs nothing to make; plain data, safe to copy.
class KeywordTable {
 public:
  static constexpr int kBuckets = 32;
  static constexpr int kEntries = 112;

  // Returns the entry whose text is exactly text, or null when text is not a keyword.
  const Keyword* find(std::string_view text) const;

  // The entries of one bucket in chain order (for tests).
  std::vector<const Keyword*> chain(int bucket) const;
};

}  // namespace mibc

#endif  // QV_MIBC_KEYWORD_TABLE_H_
