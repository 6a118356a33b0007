/*
 * Runs parseNumber over a table of texts and checks both its result and the value it stores. Text
 * without a leading quote is read as decimal, and quoted text is read by its base letter. Rows sit
 * on both sides of each limit, so a change to a bound shows up here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "mibc/tokenizer.h"

namespace mibc {
namespace {

struct NumberCase {
  std::string text;
  std::optional<std::int32_t> value;  // nothing: parseNumber fails
};

TEST(ParseNumber, Table) {
  // Quoted forms fill 32 bits and are then read as signed, so 'FFFFFFFF'H is -1. Leading zeros do
  // not count towards the length: '00000000FF'H has ten digits, loses two and gives 255, while
  // '100000000'H keeps nine and fails. Empty digits give 0 in binary but fail in hexadecimal.
  const NumberCase cases[] = {
      // Decimal.
      {"12", 12},
      {"0", 0},
      {"-3", -3},
      {"+7", 7},
      {" -3", -3},
      {"\t 42", 42},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"4294967296", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"12)", std::nullopt},
      {"12 ", std::nullopt},
      {"1 2", std::nullopt},
      {"- 3", std::nullopt},
      {"--3", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {"abc", std::nullopt},
      {"0x10", std::nullopt},
      {"1.5", std::nullopt},
      // Hexadecimal.
      {"'FF'h", 255},
      {"'FF'H", 255},
      {"'ff'H", 255},
      {"'0xFF'H", 255},
      {"'0XfF'h", 255},
      {"'0000000001'H", 1},
      {"'00000000FF'H", 255},
      {"'12345678'H", 0x12345678},
      {"'FFFFFFFF'H", -1},
      {"'7FFFFFFF'H", INT32_MAX},
      {"'123456789'H", std::nullopt},
      {"'100000000'H", std::nullopt},
      {"'0x123456789'H", std::nullopt},
      {"''H", std::nullopt},
      {"'0x'H", std::nullopt},
      {"'0'H", 0},
      {"'000000000000'H", 0},
      {"'FG'H", std::nullopt},
      {"'F F'H", std::nullopt},
      {"' FF'H", std::nullopt},
      {"'-1'H", std::nullopt},
      // Binary.
      {"'101'B", 5},
      {"'101'b", 5},
      {"''B", 0},
      {"'0'B", 0},
      {"'00000000000000000000000000000000000001'B", 1},
      {"'11111111111111111111111111111111'B", -1},
      {"'01111111111111111111111111111111'B", INT32_MAX},
      {"'111111111111111111111111111111111'B", std::nullopt},
      {"'102'B", std::nullopt},
      // Other forms.
      {"'FF'", std::nullopt},
      {"'FF'X", std::nullopt},
      {"'FF", std::nullopt},
      {"'", std::nullopt},
      {"'FF'H)", std::nullopt},
      {"'FF'Hx", std::nullopt},
  };
  for (const NumberCase& c : cases) {
    // No row expects 12345, so a success that stores nothing and a failure that stores something
    // both show.
    std::int32_t value = 12345;
    const bool ok = parseNumber(c.text, &value);
    EXPECT_EQ(c.value.has_value(), ok) << "text: [" << c.text << "]";
    if (c.value) {
      EXPECT_EQ(*c.value, value) << "text: [" << c.text << "]";
    } else {
      EXPECT_EQ(12345, value) << "a failure leaves the value: [" << c.text << "]";
    }
  }
}

}  // namespace
}  // namespace mibc
