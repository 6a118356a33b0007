#include "mibc/name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mibc {
namespace {

// Names keep the place they were first added at, also once the table has grown far past the
// room it was made with; names that differ in one character or are prefixes stay apart.
TEST(NameTable, NamesKeepTheirFirstPlaceAsTheTableGrows) {
  std::vector<std::string> names = {"", "a", "ab", "abc", "b"};
  for (int i = 0; i < 1000; ++i) names.push_back("node" + std::to_string(i));
  NameTable table(2);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto [place, added] = table.insert(names[i]);
    EXPECT_TRUE(added) << names[i];
    EXPECT_EQ(i, place) << names[i];
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(i, table.find(names[i])) << names[i];
    const auto [place, added] = table.insert(names[i]);
    EXPECT_FALSE(added) << names[i];
    EXPECT_EQ(i, place) << names[i];
  }
  EXPECT_EQ(names.size(), table.size());
  for (const char* absent : {"c", "abcd", "node1000", "node-1", "Node1"}) {
    EXPECT_FALSE(table.contains(absent)) << absent;
    EXPECT_EQ(NameTable::kNone, table.find(absent)) << absent;
  }
}

}  // namespace
}  // namespace mibc
