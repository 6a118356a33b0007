#include "platform/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emulated_machine.h"
#include "testsupport/files.h"

namespace platform {
namespace {

using namespace std::string_literals;

const std::string kMachineRegistry = R"(Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\SOFTWARE\Vendor\Tool]
@="the default"
"Name"="Tool"
"Count"=dword:0000002a
"Home"=hex(2):25,00,51,00,25,00,5c,00,62,00,00,00
"Paths"=hex(7):61,00,00,00,62,00,00,00,00,00
"Blob"=hex:de,ad,00,ef
"Big"=hex(b):08,07,06,05,04,03,02,01

[HKEY_LOCAL_MACHINE\SOFTWARE\Vendor\Tool\Zed]

[HKEY_LOCAL_MACHINE\SOFTWARE\Vendor\Tool\Alpha]

[HKCU\Environment]
"TEMP"="C:\\Temp"
)";

// Each test gets a machine of its own.
class RegistryKeyTest : public ::testing::Test {
 protected:
  void writeRegistry(const std::string& content) { testsupport::writeFile(machine_.file("registry.reg"), content); }

  std::unique_ptr<RegistryKey> openGood(RegistryRoot root, const std::string& subKey) {
    std::unique_ptr<RegistryKey> key;
    EXPECT_EQ(kErrorSuccess, RegistryKey::open(root, subKey, &key)) << subKey;
    return key;
  }

  testsupport::TempDir machine_;
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
};

std::vector<std::string> allValueNames(const RegistryKey& key) {
  std::vector<std::string> names;
  std::string name;
  unsigned index = 0;
  long status;
  while ((status = key.enumValue(index++, &name, nullptr)) == kErrorSuccess) names.push_back(name);
  EXPECT_EQ(kErrorNoMoreItems, status);
  return names;
}

std::vector<std::string> allSubKeyNames(const RegistryKey& key) {
  std::vector<std::string> names;
  std::string name;
  unsigned index = 0;
  long status;
  while ((status = key.enumSubKey(index++, &name)) == kErrorSuccess) names.push_back(name);
  EXPECT_EQ(kErrorNoMoreItems, status);
  return names;
}

TEST_F(RegistryKeyTest, OpensKeysThatExistAndOnlyThose) {
  writeRegistry(kMachineRegistry);
  struct Case {
    RegistryRoot root;
    const char* subKey;
    long status;
  };
  const Case cases[] = {
      {RegistryRoot::kLocalMachine, "", kErrorSuccess},
      {RegistryRoot::kLocalMachine, "SOFTWARE", kErrorSuccess},  // implied by a deeper section
      {RegistryRoot::kLocalMachine, "software\\vendor\\TOOL", kErrorSuccess},
      {RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool\\Zed", kErrorSuccess},
      {RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Missing", kErrorFileNotFound},
      {RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool\\Name", kErrorFileNotFound},  // a value
      {RegistryRoot::kLocalMachine, "Environment", kErrorFileNotFound},  // under another root
      {RegistryRoot::kCurrentUser, "Environment", kErrorSuccess},
      {RegistryRoot::kUsers, "", kErrorSuccess},  // roots exist though the file never names them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subKey);
    std::unique_ptr<RegistryKey> key;
    EXPECT_EQ(c.status, RegistryKey::open(c.root, c.subKey, &key));
    EXPECT_EQ(c.status == kErrorSuccess, key != nullptr);
  }
}

TEST_F(RegistryKeyTest, MissingRegistryFileMeansNoKeyExists) {
  std::unique_ptr<RegistryKey> key;
  EXPECT_EQ(kErrorFileNotFound, RegistryKey::open(RegistryRoot::kLocalMachine, "", &key));
  EXPECT_EQ(kErrorFileNotFound, RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE", &key));

  testsupport::ScopedEnv noMachine("QV_MACHINE", machine_.file("no/such/machine"));
  EXPECT_EQ(kErrorFileNotFound, RegistryKey::open(RegistryRoot::kLocalMachine, "", &key));
  EXPECT_EQ(nullptr, key);
}

TEST_F(RegistryKeyTest, BrokenRegistryFailsEveryOpen) {
  // The good sections before the broken line must not be readable either.
  writeRegistry(kMachineRegistry + "\"Late\"=dword:nothex\n");
  std::unique_ptr<RegistryKey> key;
  EXPECT_EQ(kErrorBadDb, RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool", &key));
  EXPECT_EQ(kErrorBadDb, RegistryKey::open(RegistryRoot::kLocalMachine, "", &key));
  EXPECT_EQ(kErrorBadDb, RegistryKey::open(RegistryRoot::kCurrentUser, "Missing", &key));
  EXPECT_EQ(nullptr, key);

  // Something that is there but cannot be read is broken too, not absent.
  testsupport::ScopedEnv otherMachine("QV_MACHINE", machine_.file("other"));
  testsupport::makeDirectories(machine_.file("other/registry.reg"));
  EXPECT_EQ(kErrorBadDb, RegistryKey::open(RegistryRoot::kLocalMachine, "", &key));
}

TEST_F(RegistryKeyTest, QueriesValuesOfEachType) {
  writeRegistry(kMachineRegistry);
  std::unique_ptr<RegistryKey> key = openGood(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool");
  ASSERT_NE(nullptr, key);
  struct Case {
    const char* name;
    unsigned long type;
    std::string data;
    std::string text;
  };
  const Case cases[] = {
      {"", kRegSz, "the default\0"s, "the default"},
      {"Name", kRegSz, "Tool\0"s, "Tool"},
      {"nAME", kRegSz, "Tool\0"s, "Tool"},
      {"Count", kRegDword, "\x2a\0\0\0"s, "\x2a"},
      {"Home", kRegExpandSz, "%Q%\\b\0"s, "%Q%\\b"},
      {"PATHS", kRegMultiSz, "a\0b\0\0"s, "a"},
      {"Blob", kRegBinary, "\xde\xad\0\xef"s, "\xde\xad"},
      {"Big", kRegQword, "\x08\x07\x06\x05\x04\x03\x02\x01"s, "\x08\x07\x06\x05\x04\x03\x02\x01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegistryValue value;
    ASSERT_EQ(kErrorSuccess, key->queryValue(c.name, &value));
    EXPECT_EQ(c.type, value.type);
    EXPECT_EQ(c.data, value.data);
    EXPECT_EQ(c.text, registryText(value));
  }

  RegistryValue value;
  EXPECT_EQ(kErrorFileNotFound, key->queryValue("Nope", &value));
  EXPECT_EQ(kErrorSuccess, key->queryValue("count", nullptr));
  std::unique_ptr<RegistryKey> zed = openGood(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool\\Zed");
  ASSERT_NE(nullptr, zed);
  EXPECT_EQ(kErrorFileNotFound, zed->queryValue("", &value));  // no default value of its own

  std::unique_ptr<RegistryKey> env = openGood(RegistryRoot::kCurrentUser, "Environment");
  ASSERT_NE(nullptr, env);
  ASSERT_EQ(kErrorSuccess, env->queryValue("temp", &value));
  EXPECT_EQ("C:\\Temp", registryText(value));
}

TEST_F(RegistryKeyTest, EnumeratesInFileOrder) {
  writeRegistry(kMachineRegistry);
  std::unique_ptr<RegistryKey> key = openGood(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool");
  ASSERT_NE(nullptr, key);
  EXPECT_EQ((std::vector<std::string>{"", "Name", "Count", "Home", "Paths", "Blob", "Big"}), allValueNames(*key));
  EXPECT_EQ((std::vector<std::string>{"Zed", "Alpha"}), allSubKeyNames(*key));

  std::string name;
  RegistryValue value;
  ASSERT_EQ(kErrorSuccess, key->enumValue(2, &name, &value));
  EXPECT_EQ(kRegDword, value.type);
  EXPECT_EQ("\x2a\0\0\0"s, value.data);
  EXPECT_EQ(kErrorNoMoreItems, key->enumValue(1000, &name, &value));
  EXPECT_EQ(kErrorNoMoreItems, key->enumSubKey(1000, &name));

  std::unique_ptr<RegistryKey> zed = openGood(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool\\Zed");
  ASSERT_NE(nullptr, zed);
  EXPECT_EQ(kErrorNoMoreItems, zed->enumValue(0, &name, &value));
  EXPECT_EQ(kErrorNoMoreItems, zed->enumSubKey(0, &name));
}

TEST_F(RegistryKeyTest, AnOpenKeyKeepsTheRegistryItWasOpenedOn) {
  const std::string before = "Windows Registry Editor Version 5.00\n[HKLM\\K]\n\"v\"=\"old\"\n[HKLM\\K\\Sub]\n";
  const std::string after = "Windows Registry Editor Version 5.00\n[HKLM\\K]\n\"v\"=\"new\"\n[HKLM\\K\\Bus]\n";
  writeRegistry(before);
  std::unique_ptr<RegistryKey> old = openGood(RegistryRoot::kLocalMachine, "K");
  ASSERT_NE(nullptr, old);
  // The same size, written at once: a stale copy of the first file would pass for it.
  writeRegistry(after);
  std::unique_ptr<RegistryKey> fresh = openGood(RegistryRoot::kLocalMachine, "K");
  ASSERT_NE(nullptr, fresh);

  RegistryValue value;
  ASSERT_EQ(kErrorSuccess, old->queryValue("v", &value));
  EXPECT_EQ("old", registryText(value));
  EXPECT_EQ((std::vector<std::string>{"Sub"}), allSubKeyNames(*old));
  ASSERT_EQ(kErrorSuccess, fresh->queryValue("v", &value));
  EXPECT_EQ("new", registryText(value));
  EXPECT_EQ((std::vector<std::string>{"Bus"}), allSubKeyNames(*fresh));
}

TEST(EmulatedMachine, DirectoryComesFromTheEnvironment) {
  {
    testsupport::ScopedEnv unset("QV_MACHINE", std::nullopt);
    EXPECT_EQ("/var/opt/qv/machine", emulatedMachineDirectory());
    EXPECT_EQ("/var/opt/qv/machine/registry.reg", emulatedRegistryFile());
  }
  {
    testsupport::ScopedEnv empty("QV_MACHINE", "");
    EXPECT_EQ("/var/opt/qv/machine", emulatedMachineDirectory());
  }
  testsupport::ScopedEnv set("QV_MACHINE", "/tmp/m1//");
  EXPECT_EQ("/tmp/m1", emulatedMachineDirectory());
  EXPECT_EQ("/tmp/m1/registry.reg", emulatedRegistryFile());
}

}  // namespace
}  // namespace platform
