// parseNumber, declared in tokenizer.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "mibc/tokenizer.h"

namespace mibc {
namespace {

bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Drops leading zeros while more than keep digits remain.
std::string_view dropLeadingZeros(std::string_view digits, std::size_t keep) {
  while (digits.size() > keep && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

// 'hex'H: an optional 0x, then 1 to 8 hexadecimal digits once leading zeros are dropped.
bool parseHex(std::string_view digits, std::int32_t* value) {
  if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
  digits = dropLeadingZeros(digits, 8);
  if (digits.empty() || digits.size() > 8) return false;
  std::uint32_t result = 0;
  for (const char c : digits) {
    const int digit = hexDigit(c);
    if (digit < 0) return false;
    result = result * 16 + static_cast<std::uint32_t>(digit);
  }
  *value = static_cast<std::int32_t>(result);
  return true;
}

// 'binary'B: at most 32 digits once leading zeros are dropped; empty gives 0.
bool parseBinary(std::string_view digits, std::int32_t* value) {
  digits = dropLeadingZeros(digits, 32);
  if (digits.size() > 32) return false;
  std::uint32_t result = 0;
  for (const char c : digits) {
    if (c != '0' && c != '1') return false;
    result = result * 2 + static_cast<std::uint32_t>(c - '0');
  }
  *value = static_cast<std::int32_t>(result);
  return true;
}

// Optional white space, an optional sign, then decimal digits to the end of the text; the
// value must fit in a signed 32-bit integer.
bool parseDecimal(std::string_view text, std::int32_t* value) {
  std::size_t i = 0;
  while (i < text.size() && isWhite(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return false;
  const std::int64_t limit = negative ? std::int64_t{2147483648} : std::int64_t{2147483647};
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return false;
  }
  *value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

}  // namespace

// A quoted form must end right after its base letter ("exactly one such number").
bool parseNumber(const std::string& text, std::int32_t* value) {
  if (text.empty() || text[0] != '\'') return parseDecimal(text, value);
  const std::size_t close = text.find('\'', 1);
  if (close == std::string::npos || close + 2 != text.size()) return false;
  const std::string_view digits = std::string_view(text).substr(1, close - 1);
  switch (text[close + 1]) {
    case 'H':
    case 'h':
      return parseHex(digits, value);
    case 'B':
    case 'b':
      return parseBinary(digits, value);
    default:
      return false;
  }
}

}  // namespace mibc
