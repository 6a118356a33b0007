#include "platform/message_module.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(MessageModule, StringsByDecimalOrHexadecimalId) {
  const std::unique_ptr<MessageModule> module = MessageModule::parse(
      "# a catalogue\n"
      "\n"
      "1 Access list updated.\r\n"
      "0x800F Windows version\tbelow 5.\n"
      "65535 last\n");
  ASSERT_NE(nullptr, module);
  std::string text;
  EXPECT_EQ(20u, module->loadString(1, 512, &text));
  EXPECT_EQ("Access list updated.", text);
  EXPECT_EQ(24u, module->loadString(0x800F, 512, &text));
  EXPECT_EQ("Windows version\tbelow 5.", text);
  EXPECT_EQ(0u, module->loadString(2, 512, &text));
  EXPECT_EQ("", text);
  // Cut as into a buffer of that many bytes, the terminator included.
  EXPECT_EQ(3u, module->loadString(0xFFFF, 4, &text));
  EXPECT_EQ("las", text);
}

TEST(MessageModule, AMalformedModuleDoesNotLoad) {
  for (const char* content : {"x text\n", "1\n", "65536 too big\n", "0x text\n", "-1 negative\n", "12a text\n"}) {
    EXPECT_EQ(nullptr, MessageModule::parse(content)) << content;
  }
}

TEST(MessageModule, NoModuleBesideTheProgram) {
  EXPECT_EQ(nullptr, MessageModule::load("no-such-module"));
}

}  // namespace
}  // namespace platform
