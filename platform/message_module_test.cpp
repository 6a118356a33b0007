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

// The build makes qvtestmessages beside this program from testdata/test_messages.txt, as
// it makes the programs' modules: a library on Windows, a text file on POSIX.
TEST(MessageModule, ModuleBuiltFromACatalogueLoadsBesideTheProgram) {
  const std::unique_ptr<MessageModule> module = MessageModule::load("qvtestmessages");
  ASSERT_NE(nullptr, module);
  const struct {
    unsigned id;
    std::string text;
  } cases[] = {
      {1, "Access list updated."},
      {0x800F, "Windows version\tbelow 5."},
      {0xFFFF, "last"},
      {17, "\"Quoted\" C:\\dir\\ and \\n; [kept] as written"},
      {2, ""},
      {16, ""},
  };
  for (const auto& c : cases) {
    std::string text = "unchanged";
    EXPECT_EQ(c.text.size(), module->loadString(c.id, 512, &text)) << c.id;
    EXPECT_EQ(c.text, text) << c.id;
  }
  std::string text;
  EXPECT_EQ(6u, module->loadString(1, 7, &text));
  EXPECT_EQ("Access", text);
}

}  // namespace
}  // namespace platform
