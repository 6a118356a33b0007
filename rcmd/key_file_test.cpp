/*
 * Checks that a key file comes back byte for byte up to the size limit, and that everything else
 * gives no value, not an empty one.
 */
#include "rcmd/key_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/files.h"

namespace rcmdclient {
namespace {

using Bytes = std::vector<unsigned char>;

// Converts to unsigned bytes, so that 0xff compares as 255.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(KeyFile, ReadWholeInBinaryUpToTheLimit) {
  testsupport::TempDir tmp;
  // The explicit length keeps the leading NUL, which would otherwise end the text. An empty file
  // is a valid result with no bytes.
  const std::string cases[] = {std::string(), std::string("\x00\r\n\x1a\xff", 5),
                               std::string(kMaxKeyFileBytes, 'k')};
  for (const std::string& content : cases) {
    testsupport::writeFile(tmp.file("key"), content);
    EXPECT_EQ(bytesOf(content), readKeyFile(tmp.file("key"))) << content.size() << " bytes";
  }
}

TEST(KeyFile, WhatCannotBeAKeyIsUnreadable) {
  testsupport::TempDir tmp;
  EXPECT_EQ(std::nullopt, readKeyFile(tmp.file("missing")));
  EXPECT_EQ(std::nullopt, readKeyFile(tmp.path())) << "a directory";
  // One byte past the limit is the smallest size refused.
  testsupport::writeFile(tmp.file("big"), std::string(kMaxKeyFileBytes + 1, 'k'));
  EXPECT_EQ(std::nullopt, readKeyFile(tmp.file("big")));
}

TEST(KeyFile, AHugeSparseFileIsUnreadable) {
  QV_SKIP_ON_WINDOWS("a sparse file needs the file system's support");
  testsupport::TempDir tmp;
  testsupport::writeFile(tmp.file("sparse"), "");
  // The file claims 2^40 bytes, yet reading stops with the first piece that passes the limit.
  std::filesystem::resize_file(tmp.file("sparse"), 1ULL << 40);
  EXPECT_EQ(std::nullopt, readKeyFile(tmp.file("sparse")));
}

}  // namespace
}  // namespace rcmdclient
