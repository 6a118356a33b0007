/*
 * Tests registry keys through their public calls against registry.reg files that the tests write
 * as text. The fixture points QV_MACHINE at a temporary directory; a test writes a registry there,
 * opens keys by root and path, reads or changes them, and then compares the returned statuses and
 * often the file's exact bytes. Much of it rests on one distinction: an open key answers reads
 * from the registry it was opened on, while a write is judged against the file as it is at that
 * moment. Smaller suites without the fixture check the value helpers and the choice of machine
 * directory, and one test has two processes write at the same time.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/emulated_machine.h"
#include "platform/registry_names.h"
#include "testsupport/files.h"
#include "testsupport/utf8_text.h"

namespace platform {
namespace {

using namespace std::string_literals;

// The sample most tests start from. Tool holds seven values and two subkeys, listed as Zed before
// Alpha so that sorting would show. The hex(2) and hex(7) data is UTF-16 little-endian:
// 61,00,00,00,62,00,00,00,00,00 reads back as "a\0b\0\0". The text ends in a newline with the
// Environment section still open, so a value line appended by a test belongs to that section.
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
  // The registry file as it is now; nothing when there is none.
  std::optional<std::string> registry() const { return testsupport::readFile(machine_.file("registry.reg")); }

  // Opens with the read-only overload. It reports a failure with EXPECT and then returns null,
  // since ASSERT cannot be used in a function that returns a value; callers therefore check for
  // null before using the key.
  std::unique_ptr<RegistryKey> openGood(RegistryRoot root, const std::string& subKey) {
    std::unique_ptr<RegistryKey> key;
    EXPECT_EQ(kErrorSuccess, RegistryKey::open(root, subKey, &key)) << subKey;
    return key;
  }

  // Must stay declared before env_, whose initializer takes its path. Members are destroyed in
  // reverse order, so the variable stops pointing at the directory before the directory object
  // goes.
  testsupport::TempDir machine_;
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
};

// Walks the indexes from 0 until a call fails, passing null because only the names matter. The
// final status must be kErrorNoMoreItems; otherwise an access or read error would look like a
// short list.
std::vector<std::string> allValueNames(const RegistryKey& key) {
  std::vector<std::string> names;
  std::string name;
  unsigned index = 0;
  long status;
  while ((status = key.enumValue(index++, &name, nullptr)) == kErrorSuccess) names.push_back(name);
  EXPECT_EQ(kErrorNoMoreItems, status);
  return names;
}

// Lists direct children only, one path component each: after C\D\E is created under a key, that
// key lists just "C". As with values, an end for some other reason than running out fails the
// test.
std::vector<std::string> allSubKeyNames(const RegistryKey& key) {
  std::vector<std::string> names;
  std::string name;
  unsigned index = 0;
  long status;
  while ((status = key.enumSubKey(index++, &name)) == kErrorSuccess) names.push_back(name);
  EXPECT_EQ(kErrorNoMoreItems, status);
  return names;
}

// Covers the empty path, which names the root itself, matching that ignores case, and keys that
// exist only because a deeper section implies them. A value's name and a key under a different
// root must not be found.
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
    // The pointer must agree with the status in both directions: set on success, null on failure.
    EXPECT_EQ(c.status == kErrorSuccess, key != nullptr);
  }
}

// Without a file even the root is not found, whereas with one every root opens, named in it or
// not. The second half repeats this for a machine directory that does not exist.
TEST_F(RegistryKeyTest, MissingRegistryFileMeansNoKeyExists) {
  std::unique_ptr<RegistryKey> key;
  EXPECT_EQ(kErrorFileNotFound, RegistryKey::open(RegistryRoot::kLocalMachine, "", &key));
  EXPECT_EQ(kErrorFileNotFound, RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE", &key));

  testsupport::ScopedEnv noMachine("QV_MACHINE", machine_.file("no/such/machine"));
  EXPECT_EQ(kErrorFileNotFound, RegistryKey::open(RegistryRoot::kLocalMachine, "", &key));
  EXPECT_EQ(nullptr, key);
}

// A single bad line spoils the whole file: the appended dword is not hexadecimal, and after it
// every open gives kErrorBadDb, even for a key that was missing anyway.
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
  // A directory by the name of the registry file exists but cannot be read as a file, which tells
  // "unreadable" apart from "absent".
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
    // Expected bytes are std::string built from literals with the s suffix, because a plain
    // literal would be cut at its first NUL and lose the terminators.
    std::string data;
    std::string text;
  };
  // Each row has the raw data and what registryText makes of it, which is everything before the
  // first NUL. So Blob, de ad 00 ef, gives two bytes, Count gives the single byte 2a, and Big,
  // which has no NUL, comes back whole. Dword and qword data is little-endian.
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
  // A null value pointer asks only whether the value exists.
  EXPECT_EQ(kErrorSuccess, key->queryValue("count", nullptr));
  std::unique_ptr<RegistryKey> zed = openGood(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool\\Zed");
  ASSERT_NE(nullptr, zed);
  EXPECT_EQ(kErrorFileNotFound, zed->queryValue("", &value));  // no default value of its own

  std::unique_ptr<RegistryKey> env = openGood(RegistryRoot::kCurrentUser, "Environment");
  ASSERT_NE(nullptr, env);
  ASSERT_EQ(kErrorSuccess, env->queryValue("temp", &value));
  EXPECT_EQ("C:\\Temp", registryText(value));
}

// The order is that of the file, with the default value under its empty name at index 0, so Count
// is at index 2. An index far past the end gives the same status as the first one past it.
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

// Both registries define HKLM\K but differ in the value and in the subkey, so a mix of the two
// would show. The first handle must go on answering from the old text after the file is replaced,
// and a new open must read the new text.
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

// Each row opens Tool with some rights and tries every kind of call. kKeyRead allows querying and
// enumerating, kKeyWrite allows setting and creating, and neither includes the other; opening
// without naming rights behaves as kKeyRead.
TEST_F(RegistryKeyTest, AccessRightsLimitWhatAKeyMayDo) {
  struct Case {
    std::optional<unsigned long> access;  // nothing: opened without naming any
    long query, enumSubKey, set, create;
  };
  const long ok = kErrorSuccess, denied = kErrorAccessDenied;
  const Case cases[] = {
      {std::nullopt, ok, ok, denied, denied},
      {kKeyRead, ok, ok, denied, denied},
      {kKeyWrite, denied, denied, ok, ok},
      {kKeyQueryValue, ok, denied, denied, denied},
      {kKeySetValue | kKeyEnumerateSubKeys, denied, ok, ok, denied},
      {kKeyCreateSubKey, denied, denied, denied, ok},
      {kKeyAllAccess, ok, ok, ok, ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.access.value_or(0));
    // Written again for each row, since rows that may write leave New or NewKey behind and would
    // change what the next row starts from.
    writeRegistry(kMachineRegistry);
    std::unique_ptr<RegistryKey> key;
    const std::string path = "SOFTWARE\\Vendor\\Tool";
    ASSERT_EQ(kErrorSuccess, c.access ? RegistryKey::open(RegistryRoot::kLocalMachine, path, *c.access, &key)
                                      : RegistryKey::open(RegistryRoot::kLocalMachine, path, &key));
    std::string name;
    RegistryValue value;
    EXPECT_EQ(c.query, key->queryValue("Name", &value));
    // Enumerating values needs the same right as querying them, so both calls share one column.
    EXPECT_EQ(c.query, key->enumValue(0, &name, &value));
    EXPECT_EQ(c.enumSubKey, key->enumSubKey(0, &name));
    EXPECT_EQ(c.set, key->setValue("New", registryString("x")));
    std::unique_ptr<RegistryKey> sub;
    EXPECT_EQ(c.create, key->createSubKey("NewKey", kKeyRead, &sub));
    EXPECT_EQ(c.create == ok, sub != nullptr);
    // Only a row in which both writes were refused can expect the file unchanged, byte for byte.
    if (c.set == denied && c.create == denied) {
      EXPECT_EQ(kMachineRegistry, registry());
    }
  }
}

// Three keys look at one change: reader opened before it, writer making it, and fresh opened after
// it. The writer and the fresh key must agree, while the reader still sees the old data.
TEST_F(RegistryKeyTest, SetValueIsSeenByTheWriterAndByKeysOpenedLater) {
  writeRegistry(kMachineRegistry);
#ifndef _WIN32
  // Sets an unusual mode before the first write, so that the check at the end can tell a kept mode
  // from a default one.
  ASSERT_EQ(0, ::chmod(machine_.file("registry.reg").c_str(), 0640));
#endif
  std::unique_ptr<RegistryKey> reader = openGood(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool");
  std::unique_ptr<RegistryKey> writer;
  ASSERT_EQ(kErrorSuccess, RegistryKey::open(RegistryRoot::kLocalMachine, "software\\vendor\\tool", kKeyWrite | kKeyRead, &writer));
  ASSERT_NE(nullptr, reader);

  EXPECT_EQ(kErrorSuccess, writer->setValue("NAME", registryString("Renamed")));  // keeps "Name" and its place
  EXPECT_EQ(kErrorSuccess, writer->setValue("Added", registryDword(0x1234)));
  // Replaces the default value's type as well as its data, from a string to a multi-string; it
  // must still be enumerated first.
  EXPECT_EQ(kErrorSuccess, writer->setValue("", RegistryValue{kRegMultiSz, "x\0y\0\0"s}));

  std::unique_ptr<RegistryKey> fresh = openGood(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool");
  ASSERT_NE(nullptr, fresh);
  // The same expectations hold for both keys: replaced values stay in their places and Added comes
  // last.
  for (const RegistryKey* key : {writer.get(), fresh.get()}) {
    EXPECT_EQ((std::vector<std::string>{"", "Name", "Count", "Home", "Paths", "Blob", "Big", "Added"}), allValueNames(*key));
    EXPECT_EQ((std::vector<std::string>{"Zed", "Alpha"}), allSubKeyNames(*key));
    RegistryValue value;
    ASSERT_EQ(kErrorSuccess, key->queryValue("name", &value));
    EXPECT_EQ("Renamed\0"s, value.data);
    std::uint32_t number = 0;
    ASSERT_EQ(kErrorSuccess, key->queryValue("added", &value));
    EXPECT_TRUE(registryDwordOf(value, &number));
    EXPECT_EQ(0x1234u, number);
    ASSERT_EQ(kErrorSuccess, key->queryValue("", &value));
    EXPECT_EQ(kRegMultiSz, value.type);
    EXPECT_EQ("x\0y\0\0"s, value.data);
  }
  // A key opened before keeps its snapshot; the rest of the registry is as it was.
  RegistryValue value;
  ASSERT_EQ(kErrorSuccess, reader->queryValue("Name", &value));
  EXPECT_EQ("Tool", registryText(value));
  std::unique_ptr<RegistryKey> env = openGood(RegistryRoot::kCurrentUser, "Environment");
  ASSERT_NE(nullptr, env);
  ASSERT_EQ(kErrorSuccess, env->queryValue("TEMP", &value));
  EXPECT_EQ("C:\\Temp", registryText(value));

  // Replaced whole, with its permissions (where the host has file modes); the lock file
  // stays, nothing else is left.
#ifndef _WIN32
  struct stat info;
  ASSERT_EQ(0, ::stat(machine_.file("registry.reg").c_str(), &info));
  // The mask drops the file type bits from st_mode, leaving the permission bits to compare.
  EXPECT_EQ(0640u, info.st_mode & 07777);
#endif
  EXPECT_EQ((std::vector<std::string>{"registry.lock", "registry.reg"}), testsupport::listNames(machine_.path()));
}

// The number's lowest byte is stored first, so 0xA1B2C3D4 becomes d4 c3 b2 a1. Reading back
// demands both the dword type and exactly four bytes: three bytes of the right type fail, and so
// do four bytes of binary type. A string gains one terminator, so "a b" is stored as four bytes.
TEST(RegistryValues, DwordsAndStrings) {
  std::uint32_t number = 0;
  EXPECT_TRUE(registryDwordOf(registryDword(0xA1B2C3D4), &number));
  EXPECT_EQ(0xA1B2C3D4u, number);
  EXPECT_EQ("\xd4\xc3\xb2\xa1"s, registryDword(0xA1B2C3D4).data);
  EXPECT_FALSE(registryDwordOf(RegistryValue{kRegDword, "\x01\x02\x03"}, &number));
  EXPECT_FALSE(registryDwordOf(RegistryValue{kRegBinary, "\x01\x02\x03\x04"}, &number));
  EXPECT_EQ(kRegSz, registryString("a b").type);
  EXPECT_EQ("a b\0"s, registryString("a b").data);
}

// Creating A\B\C makes A and B too, and created speaks of the last key in the path only. It is
// written on each success, so the variable can be reused from call to call.
TEST_F(RegistryKeyTest, CreateMakesEveryMissingKeyOnTheWay) {
  // No registry at all yet: creating starts one.
  std::unique_ptr<RegistryKey> key;
  bool created = false;
  ASSERT_EQ(kErrorSuccess, RegistryKey::create(RegistryRoot::kLocalMachine, "A\\B\\C", kKeyAllAccess, &key, &created));
  EXPECT_TRUE(created);
  EXPECT_NE(nullptr, openGood(RegistryRoot::kLocalMachine, "a\\b"));
  const std::optional<std::string> first = registry();
  ASSERT_TRUE(first.has_value());

  // An existing key is opened, and the file not rewritten.
  std::unique_ptr<RegistryKey> again;
  ASSERT_EQ(kErrorSuccess, RegistryKey::create(RegistryRoot::kLocalMachine, "a\\B", kKeyAllAccess, &again, &created));
  EXPECT_FALSE(created);
  EXPECT_EQ(first, registry());

  std::unique_ptr<RegistryKey> deep;
  // C exists already, so only D and E are new. The handle key is open on A\B\C, where the file now
  // has D, yet it goes on listing nothing because its snapshot is older.
  ASSERT_EQ(kErrorSuccess, again->createSubKey("C\\D\\E", kKeyRead, &deep, &created));
  EXPECT_TRUE(created);
  EXPECT_EQ((std::vector<std::string>{"C"}), allSubKeyNames(*again));  // the writer sees its change
  EXPECT_EQ((std::vector<std::string>{}), allSubKeyNames(*key));        // another open key does not
  // deep was opened with kKeyRead, so it may not write, although the key it was created through
  // has full access.
  EXPECT_EQ(kErrorAccessDenied, deep->setValue("v", registryString("x")));
  ASSERT_EQ(kErrorSuccess, again->createSubKey("c\\d", kKeyRead, &deep, &created));
  EXPECT_FALSE(created);
  EXPECT_EQ((std::vector<std::string>{"E"}), allSubKeyNames(*deep));

  // Names the file cannot hold are refused before anything is written.
  const std::optional<std::string> before = registry();
  // The bad names are an empty component in the middle, at the start or at the end of a path, and
  // line breaks, which would split a section line. key has full access, so the refusal comes from
  // the name and not from missing rights.
  for (const char* bad : {"x\\\\y", "\\x", "x\\", "line\nbreak", "carriage\rreturn"}) {
    SCOPED_TRACE(bad);
    std::unique_ptr<RegistryKey> none;
    EXPECT_EQ(kErrorInvalidParameter, RegistryKey::create(RegistryRoot::kLocalMachine, bad, kKeyAllAccess, &none));
    EXPECT_EQ(kErrorInvalidParameter, key->createSubKey(bad, kKeyAllAccess, &none));
    EXPECT_EQ(nullptr, none);
  }
  EXPECT_EQ(kErrorInvalidParameter, key->setValue("line\nbreak", registryString("x")));
  EXPECT_EQ(before, registry());
}

// A handle does not keep its key alive. The key is there when opened; then the file is rewritten
// with a "[-...]" section, which deletes the key defined further up.
TEST_F(RegistryKeyTest, WritesToAKeyDeletedMeanwhileFail) {
  writeRegistry(kMachineRegistry);
  std::unique_ptr<RegistryKey> zed;
  ASSERT_EQ(kErrorSuccess, RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool\\Zed", kKeyAllAccess, &zed));
  const std::string without = kMachineRegistry + "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\Tool\\Zed]\n";
  writeRegistry(without);

  std::unique_ptr<RegistryKey> sub;
  // The handle has every right, so the failure can only come from looking the key up again in the
  // current file. Neither write may bring the key back.
  EXPECT_EQ(kErrorKeyDeleted, zed->setValue("v", registryString("x")));
  EXPECT_EQ(kErrorKeyDeleted, zed->createSubKey("Sub", kKeyRead, &sub));
  EXPECT_EQ(nullptr, sub);
  EXPECT_EQ(without, registry());
}

// Under FailingKeys a value's name is the path of a key and its dword is the status that writes to
// that key return. The root may be given in its long or short form and case does not matter.
// Backslashes in these names are doubled because the file format escapes them.
TEST_F(RegistryKeyTest, FailingKeysKnobRefusesWritesToTheKeyItNames) {
  const std::string machine = kMachineRegistry + R"(
[HKEY_LOCAL_MACHINE\SOFTWARE\QvEmulation\FailingKeys]
"hkey_local_machine\\software\\VENDOR\\tool"=dword:00000005
"HKLM\\SOFTWARE\\Vendor\\Tool\\Alpha"=dword:00000000
)";
  writeRegistry(machine);
  std::unique_ptr<RegistryKey> tool;
  ASSERT_EQ(kErrorSuccess, RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool", kKeyAllAccess, &tool));
  RegistryValue value;
  // The knob affects writes only; reading the named key works as usual.
  EXPECT_EQ(kErrorSuccess, tool->queryValue("Name", &value));

  std::unique_ptr<RegistryKey> sub;
  EXPECT_EQ(5, tool->setValue("Name", registryString("changed")));
  EXPECT_EQ(5, tool->createSubKey("New", kKeyRead, &sub));
  // New does not exist, so the first key to be added would be a child of Tool. That makes this a
  // write to Tool, though the path goes deeper.
  EXPECT_EQ(5, RegistryKey::create(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool\\New\\Deeper", kKeyRead, &sub));
  EXPECT_EQ(nullptr, sub);
  EXPECT_EQ(machine, registry());

  // Opening the key itself, and writing to keys below it or beside it, stay normal; a
  // status of 0 is no failure.
  EXPECT_EQ(kErrorSuccess, RegistryKey::create(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool", kKeyWrite, &sub));
  for (const char* path : {"SOFTWARE\\Vendor\\Tool\\Zed", "SOFTWARE\\Vendor\\Tool\\Alpha", "SOFTWARE\\Vendor"}) {
    SCOPED_TRACE(path);
    ASSERT_EQ(kErrorSuccess, RegistryKey::open(RegistryRoot::kLocalMachine, path, kKeyAllAccess, &sub));
    EXPECT_EQ(kErrorSuccess, sub->setValue("v", registryString("x")));
  }
}

// tool is opened while the file is good and written through after it has gone bad. A write starts
// from the current file, so it must stop with kErrorBadDb and not put its own older snapshot in
// place of text it could not parse.
TEST_F(RegistryKeyTest, UnreadableRegistryIsLeftAsItIs) {
  writeRegistry(kMachineRegistry);
  std::unique_ptr<RegistryKey> tool;
  ASSERT_EQ(kErrorSuccess, RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool", kKeyAllAccess, &tool));
  const std::string broken = kMachineRegistry + "\"Late\"=dword:nothex\n";
  writeRegistry(broken);

  std::unique_ptr<RegistryKey> sub;
  EXPECT_EQ(kErrorBadDb, tool->setValue("v", registryString("x")));
  EXPECT_EQ(kErrorBadDb, tool->createSubKey("New", kKeyRead, &sub));
  EXPECT_EQ(kErrorBadDb, RegistryKey::create(RegistryRoot::kLocalMachine, "Other", kKeyRead, &sub));
  EXPECT_EQ(broken, registry());
}

// What the registry said on standard error while f ran, without carriage returns.
template <typename F>
std::string standardErrorOf(F f) {
  ::testing::internal::CaptureStderr();
  // f has to run between the two capture calls. GoogleTest allows one capture of a stream at a
  // time, so calls to this function must not be nested.
  f();
  std::string said = ::testing::internal::GetCapturedStderr();
  said.erase(std::remove(said.begin(), said.end(), '\r'), said.end());
  return said;
}

TEST_F(RegistryKeyTest, ABrokenRegistryIsSaidOnceOnStandardError) {
  std::unique_ptr<RegistryKey> tool;
  std::unique_ptr<RegistryKey> key;
  EXPECT_EQ("", standardErrorOf([&] {
              EXPECT_EQ(kErrorFileNotFound, RegistryKey::open(RegistryRoot::kLocalMachine, "", &key));
              writeRegistry(kMachineRegistry);
              EXPECT_EQ(kErrorSuccess, RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool",
                                                         kKeyAllAccess, &tool));
            }))
      << "a missing registry is an empty machine, and a good one says nothing";
  // Checked out here because an ASSERT inside the lambda would leave only the lambda, and the test
  // would go on with a null key.
  ASSERT_NE(nullptr, tool);

  const std::string broken = kMachineRegistry + "\"Late\"=dword:nothex\n";
  // The broken line is the last one and ends in a newline, so the number of newlines is its line
  // number: 17 lines of sample plus this one make 18.
  const auto brokenLine = std::count(broken.begin(), broken.end(), '\n');
  writeRegistry(broken);
  // The write that meets the broken file first says it; the reads after it do not again.
  EXPECT_EQ(emulatedRegistryFile() + ": line " + std::to_string(brokenLine) +
                ": a dword needs 1 to 8 hexadecimal digits\n",
            standardErrorOf([&] {
              EXPECT_EQ(kErrorBadDb, tool->setValue("v", registryString("x")));
              EXPECT_EQ(kErrorBadDb, RegistryKey::open(RegistryRoot::kLocalMachine, "", &key));
              EXPECT_EQ(kErrorBadDb, RegistryKey::open(RegistryRoot::kCurrentUser, "Environment", &key));
            }));
  EXPECT_EQ(broken, registry());

  // Another machine whose registry cannot be read at all is another file, said once too.
  testsupport::ScopedEnv otherMachine("QV_MACHINE", machine_.file("other"));
  testsupport::makeDirectories(machine_.file("other/registry.reg"));
  // Two failing opens must yield one message. Only its beginning is compared, since the reason
  // follows it, and counting the newlines shows that it was not repeated.
  const std::string said = standardErrorOf([&] {
    EXPECT_EQ(kErrorBadDb, RegistryKey::open(RegistryRoot::kLocalMachine, "", &key));
    EXPECT_EQ(kErrorBadDb, RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE", &key));
  });
  EXPECT_TRUE(said.starts_with(emulatedRegistryFile() + ": cannot be read: ")) << said;
  EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
}

// Writes and reads one value, and then one key, under both the Latin-1 and the UTF-8 spelling. The
// enumerated name and the file must hold the UTF-8 one.
TEST_F(RegistryKeyTest, ANameThatIsNotUtf8IsOneNameInEitherSpelling) {
  writeRegistry(kMachineRegistry);
  const std::string latin1 = "x\xab";  // a byte that is not UTF-8
  const std::string stored = "x\xc2\xab";  // the same character in UTF-8
  EXPECT_EQ(stored, storedRegistryName(latin1));
  EXPECT_EQ(stored, storedRegistryName(stored));

  std::unique_ptr<RegistryKey> tool;
  ASSERT_EQ(kErrorSuccess, RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool", kKeyAllAccess, &tool));
  EXPECT_EQ(kErrorSuccess, tool->setValue(latin1, registryDword(1)));
  EXPECT_EQ(kErrorSuccess, tool->setValue(latin1, registryDword(2)));
  // The third write differs in spelling and in case and still reaches the same value. The name
  // stays as first stored, with a small x, and the number ends as 3.
  EXPECT_EQ(kErrorSuccess, tool->setValue("X\xc2\xab", registryDword(3)));
  std::vector<std::string> names = allValueNames(*tool);
  EXPECT_EQ(1, std::count(names.begin(), names.end(), stored));
  // Seven values come from the sample and one from the three writes together.
  EXPECT_EQ(8u, names.size());
  for (const std::string& spelling : {latin1, stored}) {
    RegistryValue value;
    std::uint32_t number = 0;
    EXPECT_EQ(kErrorSuccess, tool->queryValue(spelling, &value));
    EXPECT_TRUE(registryDwordOf(value, &number) && number == 3) << number;
  }

  // Keys likewise, and the FailingKeys knob names a key in the file's spelling.
  std::unique_ptr<RegistryKey> key;
  bool created = false;
  EXPECT_EQ(kErrorSuccess, tool->createSubKey("Caf\xe9", kKeyAllAccess, &key, &created));
  EXPECT_TRUE(created);
  // The other spelling and case opens the key just made, so created turns false and the subkey
  // list gains a single entry.
  EXPECT_EQ(kErrorSuccess, tool->createSubKey("caf\xc3\xa9", kKeyAllAccess, &key, &created));
  EXPECT_FALSE(created);
  EXPECT_EQ((std::vector<std::string>{"Zed", "Alpha", "Caf\xc3\xa9"}), allSubKeyNames(*tool));
  std::unique_ptr<RegistryKey> failing;
  ASSERT_EQ(kErrorSuccess, RegistryKey::create(RegistryRoot::kLocalMachine, "SOFTWARE\\QvEmulation\\FailingKeys",
                                               kKeyAllAccess, &failing));
  EXPECT_EQ(kErrorSuccess, failing->setValue("HKLM\\SOFTWARE\\Vendor\\Tool\\Caf\xc3\xa9", registryDword(5)));
  ASSERT_EQ(kErrorSuccess,
            RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool\\Caf\xe9", kKeyAllAccess, &key));
  // The knob holds the UTF-8 path while the key was opened by its Latin-1 one. The refusal, status
  // 5, shows that both lead to the same stored path.
  EXPECT_EQ(kErrorAccessDenied, key->setValue(latin1, registryDword(4)));

  const std::string file = registry().value_or("");
  EXPECT_TRUE(testsupport::isStrictUtf8(file)) << file;
  // Looks for the finished lines in the file: the stored spelling of the name, and the number as
  // eight hexadecimal digits.
  EXPECT_NE(std::string::npos, file.find("\"x\xc2\xab\"=dword:00000003\n")) << file;
  EXPECT_NE(std::string::npos, file.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\Tool\\Caf\xc3\xa9]\n")) << file;
}

#ifdef _WIN32
TEST(RealRegistryNames, AreTheProgramsOwn) {
  // The narrow registry functions convert through the code page themselves.
  testsupport::ScopedEnv noMachine("QV_MACHINE", std::nullopt);
  // With QV_MACHINE unset, Windows uses its real registry, so the byte stays as given. The
  // emulated machine would turn it into c2 ab.
  EXPECT_EQ("x\xab", storedRegistryName("x\xab"));
}
#endif

constexpr int kValuesEach = 40;

// What each of the writers of the next test does: kValuesEach values of its own into Tool.
// Returns the exit status of the writer, 0 when every write succeeded. No test assertions
// here: a writer answers through its exit status alone.
int writeValues(int child) {
  // A failed open counts as one failure, which keeps the loop from running and so from using a
  // null key. The first failed write ends the loop too.
  std::unique_ptr<RegistryKey> key;
  int failures = RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool", kKeyAllAccess, &key) != kErrorSuccess;
  for (int i = 0; i < kValuesEach && failures == 0; ++i) {
    // The writer's number is part of the name, as in "p0-0" or "p1-39", so the two writers never
    // share a value and any missing name is a lost write.
    const std::string name = "p" + std::to_string(child) + "-" + std::to_string(i);
    failures += key->setValue(name, registryDword(static_cast<std::uint32_t>(i))) != kErrorSuccess;
  }
  return failures == 0 ? 0 : 1;
}

#ifdef _WIN32
// Windows has no fork: a writer is this test program started again, told by the
// environment which writer it is. It writes before main and never reaches the tests.
constexpr const char* kWriterVariable = "QV_REGISTRY_TEST_WRITER";
// The initializer is there for its side effect: a program started as a writer exits inside it. In
// an ordinary run the variable is not set and the result, 0, is not used.
const int kWriterRun = [] {
  if (const char* child = std::getenv(kWriterVariable)) ExitProcess(static_cast<UINT>(writeValues(std::atoi(child))));
  return 0;
}();
#endif

// Both writers add to the same key of the same file. If one replaced the file from a copy read
// before the other's write, that write would vanish, so every value must be found afterwards.
TEST_F(RegistryKeyTest, TwoProcessesWritingAtOnceLoseNothing) {
  writeRegistry(kMachineRegistry);
#ifdef _WIN32
  char self[MAX_PATH];
  ASSERT_NE(0u, GetModuleFileNameA(nullptr, self, sizeof self));
  PROCESS_INFORMATION children[2];
  for (int child = 0; child < 2; ++child) {
    // Set only around the start of this child, which inherits the environment as it is then, with
    // the fixture's QV_MACHINE in it.
    testsupport::ScopedEnv writer(kWriterVariable, std::to_string(child));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Quoted because the program's path may contain spaces, and kept in a string because
    // CreateProcessA takes a pointer to writable characters.
    std::string commandLine = "\"" + std::string(self) + "\"";
    ASSERT_TRUE(CreateProcessA(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &children[child]));
  }
  for (const PROCESS_INFORMATION& child : children) {
    // Starts as a failure, so an exit code that could not be fetched does not pass for success.
    DWORD status = 1;
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(child.hProcess, INFINITE));
    EXPECT_TRUE(GetExitCodeProcess(child.hProcess, &status));
    EXPECT_EQ(0u, status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
#else
  pid_t children[2];
  for (int child = 0; child < 2; ++child) {
    children[child] = ::fork();
    ASSERT_NE(-1, children[child]);
    // The child leaves through _exit, which runs no destructors or exit handlers and flushes no
    // buffers. It holds copies of the parent's, including the fixture's temporary directory.
    if (children[child] == 0) ::_exit(writeValues(child));
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is tested first; a writer
    // killed by a signal fails here as well.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
#endif

  std::unique_ptr<RegistryKey> key = openGood(RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Tool");
  ASSERT_NE(nullptr, key);
  for (int child = 0; child < 2; ++child) {
    for (int i = 0; i < kValuesEach; ++i) {
      const std::string name = "p" + std::to_string(child) + "-" + std::to_string(i);
      RegistryValue value;
      std::uint32_t number = 0;
      ASSERT_EQ(kErrorSuccess, key->queryValue(name, &value)) << name;
      EXPECT_TRUE(registryDwordOf(value, &number) && number == static_cast<std::uint32_t>(i)) << name;
    }
  }
  // 7 sample values and 2 times 40 written ones make 87, so nothing was lost from the sample and
  // no name was stored twice.
  EXPECT_EQ(7u + 2 * kValuesEach, allValueNames(*key).size());
}

// An unset and an empty variable both give the default directory, and trailing slashes are
// removed, so "/tmp/m1//" yields "/tmp/m1/registry.reg". The first two settings have blocks of
// their own so that each ends before the next begins.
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
