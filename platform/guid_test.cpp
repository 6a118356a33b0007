/*
 * Checks guidText against one fixed GUID, and createGuid by the shape and difference of two
 * results, as random values match no constant.
 */
#include "platform/guid.h"

#include <gtest/gtest.h>

#include <regex>

namespace platform {
namespace {

TEST(Guid, TextHasTheStandardLowerCaseForm) {
  Guid guid;
  guid.data1 = 0x6B29FC40;
  guid.data2 = 0xCA47;
  guid.data3 = 0x1067;
  guid.data4 = {0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA};
  EXPECT_EQ("6b29fc40-ca47-1067-b31d-00dd010662da", guidText(guid));
}

TEST(Guid, NewGuidsAreRandomVersion4AndDiffer) {
  Guid first;
  Guid second;
  ASSERT_EQ(0, createGuid(&first));
  ASSERT_EQ(0, createGuid(&second));
  // The fourth group starts with 8, 9, a or b because the variant fixes only its top two bits.
  const std::regex version4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  EXPECT_TRUE(std::regex_match(guidText(first), version4)) << guidText(first);
  EXPECT_NE(guidText(first), guidText(second));
}

}  // namespace
}  // namespace platform
