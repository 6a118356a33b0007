// The Win32 side of RegistryKey, on the machine's own registry (under Wine in the Windows
// build): the same contract as the emulated registry's, on a key of the current user that
// each test makes for itself and deletes after.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "testsupport/files.h"

namespace platform {
namespace {

using namespace std::string_literals;

// Runs RegistryKey against the registry of the machine, with each test working on its own key
// below this shared parent. The fixture constructor only composes the name of that key; a test
// brings the key into being through createKey or RegistryKey::create, and the fixture destructor
// removes it with everything below it.
constexpr const char* kContractTestKey = "Software\\QvContractTest";

class RegistryWin32Test : public ::testing::Test {
 protected:
  // Process identifier and tick count keep runs apart: process 4242 at tick 90000 gets
  // Software\QvContractTest\4242-90000. Nothing is created here, so a test can still see its key
  // missing.
  RegistryWin32Test()
      : path_(std::string(kContractTestKey) + "\\" + std::to_string(GetCurrentProcessId()) + "-" +
              std::to_string(GetTickCount())) {}

  ~RegistryWin32Test() override {
    // Runs after a failed ASSERT too. The whole tree has to go first, since RegDeleteKeyA refuses
    // a key that still has subkeys.
    RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    // Gone only when no other test's key is left below it.
    RegDeleteKeyA(HKEY_CURRENT_USER, kContractTestKey);
  }

  // A failed creation is only recorded here, because ASSERT cannot return from a function that
  // yields a value. Callers therefore check the result for null before using it.
  std::unique_ptr<RegistryKey> createKey(unsigned long access = kKeyAllAccess) {
    std::unique_ptr<RegistryKey> key;
    EXPECT_EQ(kErrorSuccess, RegistryKey::create(RegistryRoot::kCurrentUser, path_, access, &key));
    return key;
  }

  // The real machine, whatever the environment of the test run says.
  testsupport::ScopedEnv noMachine_{"QV_MACHINE", std::nullopt};
  std::string path_;
};

std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(RegistryWin32Test, CreateOpensWhatIsThereAndMakesWhatIsNot) {
  std::unique_ptr<RegistryKey> key;
  EXPECT_EQ(kErrorFileNotFound, RegistryKey::open(RegistryRoot::kCurrentUser, path_, &key));
  EXPECT_EQ(nullptr, key);
  bool created = false;
  // Neither path_ nor A exists yet, so one call has to make three levels.
  ASSERT_EQ(kErrorSuccess, RegistryKey::create(RegistryRoot::kCurrentUser, path_ + "\\A\\B", kKeyRead, &key, &created));
  EXPECT_TRUE(created);
  // The same path in lower case must find the existing key. created is still true from the call
  // before, so this call has to write false itself.
  ASSERT_EQ(kErrorSuccess, RegistryKey::create(RegistryRoot::kCurrentUser, path_ + "\\a\\b", kKeyRead, &key, &created));
  EXPECT_FALSE(created);
  EXPECT_EQ(kErrorSuccess, RegistryKey::open(RegistryRoot::kCurrentUser, path_ + "\\A", &key));
  // The machine's own keys are there to read.
  EXPECT_EQ(kErrorSuccess, RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE\\Microsoft", &key));
  // An empty path opens the root itself.
  EXPECT_EQ(kErrorSuccess, RegistryKey::open(RegistryRoot::kLocalMachine, "", &key));
}

TEST_F(RegistryWin32Test, ValuesReadBackAsTheyWereSet) {
  std::unique_ptr<RegistryKey> key = createKey();
  ASSERT_NE(nullptr, key);
  const std::string big(100000, '\x5a');  // far past any first guess of a buffer
  // Each row holds what is stored and what must come back. The s suffix keeps embedded NULs:
  // "a\0b"s is three bytes and reads back as five, while without the suffix the string would end
  // after the a.
  const struct {
    const char* name;
    RegistryValue set;
    RegistryValue read;
  } cases[] = {
      {"Text", registryString("C:\\Tool"), {kRegSz, "C:\\Tool\0"s}},
      {"", registryString("the default"), {kRegSz, "the default\0"s}},
      // String data stored without its terminators reads back with them.
      {"Bare", {kRegSz, "bare"}, {kRegSz, "bare\0"s}},
      {"Expand", {kRegExpandSz, "%TEMP%\\x\0"s}, {kRegExpandSz, "%TEMP%\\x\0"s}},
      {"Multi", {kRegMultiSz, "a\0bc\0\0"s}, {kRegMultiSz, "a\0bc\0\0"s}},
      {"MultiBare", {kRegMultiSz, "a\0b"s}, {kRegMultiSz, "a\0b\0\0"s}},
      {"Count", registryDword(0x1f90), registryDword(0x1f90)},
      {"Blob", {kRegBinary, "\xde\xad\x00\xef"s}, {kRegBinary, "\xde\xad\x00\xef"s}},
      {"Empty", {kRegBinary, ""}, {kRegBinary, ""}},
      {"Big", {kRegBinary, big}, {kRegBinary, big}},
  };
  // Everything is stored before anything is read, so a write that disturbs an earlier value shows
  // up below.
  for (const auto& c : cases) ASSERT_EQ(kErrorSuccess, key->setValue(c.name, c.set)) << c.name;
  for (const auto& c : cases) {
    RegistryValue value;
    ASSERT_EQ(kErrorSuccess, key->queryValue(c.name, &value)) << c.name;
    EXPECT_EQ(c.read.type, value.type) << c.name;
    EXPECT_EQ(c.read.data, value.data) << c.name;
  }
  RegistryValue value;
  EXPECT_EQ(kErrorSuccess, key->queryValue("TEXT", nullptr));  // names compare without case
  EXPECT_EQ(kErrorFileNotFound, key->queryValue("Missing", &value));
  // Overwrites the value stored as "Text"; a second value differing only in case would leave
  // C:\Tool to be read next.
  EXPECT_EQ(kErrorSuccess, key->setValue("text", registryString("again")));
  ASSERT_EQ(kErrorSuccess, key->queryValue("Text", &value));
  EXPECT_EQ("again", registryText(value));
}

TEST_F(RegistryWin32Test, EnumeratesEveryValueAndSubKey) {
  // The registry may list them in any order (Wine sorts them by name): compare the sets.
  std::unique_ptr<RegistryKey> key = createKey();
  ASSERT_NE(nullptr, key);
  const std::string big(70000, '\x01');
  ASSERT_EQ(kErrorSuccess, key->setValue("Zed", registryDword(1)));
  ASSERT_EQ(kErrorSuccess, key->setValue("Alpha", registryString("a")));
  ASSERT_EQ(kErrorSuccess, key->setValue("Big", RegistryValue{kRegBinary, big}));
  std::unique_ptr<RegistryKey> sub;
  ASSERT_EQ(kErrorSuccess, key->createSubKey("Second", kKeyRead, &sub));
  // Makes First and Below in one call; the enumeration further down must list First alone, as it
  // covers direct children only.
  ASSERT_EQ(kErrorSuccess, key->createSubKey("First\\Below", kKeyRead, &sub));

  std::vector<std::string> values;
  std::string name;
  RegistryValue value;
  long status;
  // status keeps the answer that ended the loop, so the check after it tells a finished list from
  // a failed call.
  for (unsigned i = 0; (status = key->enumValue(i, &name, &value)) == kErrorSuccess; ++i) {
    values.push_back(name);
    if (name == "Big") {
      EXPECT_EQ(big, value.data);
    }
    if (name == "Alpha") {
      EXPECT_EQ("a\0"s, value.data);
    }
  }
  EXPECT_EQ(kErrorNoMoreItems, status);
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Big", "Zed"}), sorted(values));
  // Both outputs may be null when only the presence of an entry matters.
  EXPECT_EQ(kErrorSuccess, key->enumValue(0, nullptr, nullptr));

  std::vector<std::string> subKeys;
  for (unsigned i = 0; (status = key->enumSubKey(i, &name)) == kErrorSuccess; ++i) subKeys.push_back(name);
  EXPECT_EQ(kErrorNoMoreItems, status);
  EXPECT_EQ((std::vector<std::string>{"First", "Second"}), sorted(subKeys));
}

TEST_F(RegistryWin32Test, AccessRightsLimitWhatAKeyMayDo) {
  // The returned key is dropped at once; the registry entry stays for the narrower opens below.
  ASSERT_NE(nullptr, createKey());
  std::unique_ptr<RegistryKey> reader;
  ASSERT_EQ(kErrorSuccess, RegistryKey::open(RegistryRoot::kCurrentUser, path_, kKeyRead, &reader));
  EXPECT_EQ(kErrorAccessDenied, reader->setValue("v", registryString("x")));
  std::unique_ptr<RegistryKey> sub;
  EXPECT_EQ(kErrorAccessDenied, reader->createSubKey("New", kKeyRead, &sub));
  EXPECT_EQ(nullptr, sub);
  std::unique_ptr<RegistryKey> writer;
  ASSERT_EQ(kErrorSuccess, RegistryKey::open(RegistryRoot::kCurrentUser, path_, kKeySetValue, &writer));
  EXPECT_EQ(kErrorSuccess, writer->setValue("v", registryString("x")));
  RegistryValue value;
  // The value was just written, so the refusal comes from the missing read right and not from a
  // missing name.
  EXPECT_EQ(kErrorAccessDenied, writer->queryValue("v", &value));
}

}  // namespace
}  // namespace platform
