/*
 * Writes bytes that a text-mode stream would alter to one temporary file while another is open,
 * then reads them back unchanged.
 */
#include "platform/temporary_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TemporaryFile, HoldsWhatIsWrittenAsBytesAndEachIsItsOwn) {
  std::FILE* first = platform::openTemporaryFile();
  std::FILE* second = platform::openTemporaryFile();
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  // The literal has 16 characters; a length of 17 adds its closing zero byte, which must survive
  // too.
  const std::string bytes("line\nnext\r\n\x1a end", 17);
  ASSERT_EQ(bytes.size(), std::fwrite(bytes.data(), 1, bytes.size(), first));
  std::fputs("other", second);
  std::rewind(first);
  std::string back(64, '\0');
  back.resize(std::fread(back.data(), 1, back.size(), first));
  EXPECT_EQ(bytes, back);  // binary: no CR added, no end at Ctrl+Z
  EXPECT_EQ(0, std::fclose(first));
  EXPECT_EQ(0, std::fclose(second));
}

}  // namespace
