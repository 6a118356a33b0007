/*
 * Checks that registry text parses into the expected tree and that a tree written as text parses
 * back into an equal one. The parsing tests put a small file together as a string, run it through
 * parseGood and look at the result with valueAt, subKeyNames and valueNames. The writing tests
 * start from a tree, compare the lines of formatRegFile's text, split by linesOf, and parse that
 * text again. Expected data with NULs in it carries the s suffix, since a plain literal would be
 * cut at its first NUL. Each test builds its own trees, so the tests can run in any order.
 */
#include "platform/reg_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using namespace std::string_literals;

const std::string kHeaderLine = "Windows Registry Editor Version 5.00\n";

// Parses a file that must be good and returns its tree.
RegTree parseGood(const std::string& bytes) {
  RegTree tree;
  std::string err;
  // An ASSERT_ macro needs a function that returns void, so a failed parse is only recorded here
  // and the tree comes back without keys. Callers therefore test a pointer for null before they
  // use it.
  EXPECT_TRUE(parseRegFile(bytes, &tree, &err)) << err;
  return tree;
}

// Looks only below HKEY_LOCAL_MACHINE, and answers null for a missing key as well as for a missing
// value. The pointer leads into tree, so it must not be used once that tree is gone.
const RegistryValue* valueAt(const RegTree& tree, const std::string& path, const std::string& name) {
  const RegKey* key = findKey(tree.root(RegistryRoot::kLocalMachine), path);
  if (key == nullptr) return nullptr;
  const RegValueEntry* entry = key->findValue(name);
  return entry == nullptr ? nullptr : &entry->value;
}

// Gives the stored spellings in stored order, so one comparison with a list checks the number of
// subkeys, their order and their letter case.
std::vector<std::string> subKeyNames(const RegKey& key) {
  std::vector<std::string> names;
  for (const auto& sub : key.subKeys) names.push_back(sub->name);
  return names;
}

// The default value shows up as an empty string, in its place among the others.
std::vector<std::string> valueNames(const RegKey& key) {
  std::vector<std::string> names;
  for (const auto& entry : key.values) names.push_back(entry.name);
  return names;
}

// Returns text as UTF-16LE bytes with the byte-order mark, as the registry editor saves it.
std::string utf16LeFile(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  // Writes the low byte of each unit first: U+20AC becomes AC 20. A character beyond U+FFFF is
  // already two units in a u16string, so it needs no step of its own.
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

TEST(RegFile, ValueForms) {
  struct Case {
    // Written as a raw string, so the backslashes shown are the ones in the file: a\\b there is an
    // escaped backslash and parses to a\b.
    const char* line;
    unsigned long type;
    std::string data;
  };
  // Numbers are stored least significant byte first, so dword:12345678 gives 78 56 34 12, and the
  // b in hex(b) is 11, kRegQword. The units 3d,d8,00,de are D83D DE00, the surrogate pair of
  // U+1F600, which becomes the four UTF-8 bytes F0 9F 98 80. Missing terminators are added:
  // hex(7):61,00,00,00 holds "a" and its NUL but not the NUL that ends the list, and an empty
  // hex(7) list gets both.
  const Case cases[] = {
      {R"("v"="text")", kRegSz, "text\0"s},
      {R"("v"="")", kRegSz, "\0"s},
      {R"("v"="a\\b \"q\" ;not a comment")", kRegSz, "a\\b \"q\" ;not a comment\0"s},
      {R"("v"="C:\\dir\\")", kRegSz, "C:\\dir\\\0"s},
      {R"("v"=dword:12345678)", kRegDword, "\x78\x56\x34\x12"s},
      {R"("v"=DWORD:0000000A)", kRegDword, "\x0a\0\0\0"s},
      {R"("v"=dword:ffffffff)", kRegDword, "\xff\xff\xff\xff"s},
      {R"("v"=hex:01,ab,FF)", kRegBinary, "\x01\xab\xff"s},
      {R"("v"=hex:)", kRegBinary, ""},
      {R"("v"=hex(0):)", kRegNone, ""},
      {R"("v"=hex(4):0a,00,00,00)", kRegDword, "\x0a\0\0\0"s},
      {R"("v"=hex(b):01,00,00,00,00,00,00,80)", kRegQword, "\x01\0\0\0\0\0\0\x80"s},
      // Types without a name of their own keep their bytes; N is hexadecimal.
      {R"("v"=hex(100):01, 02 ,03)", 0x100, "\x01\x02\x03"s},
      // String types arrive as UTF-16LE and leave as UTF-8 with their terminators.
      {R"("v"=hex(2):25,00,41,00,25,00,00,00)", kRegExpandSz, "%A%\0"s},
      {R"("v"=hex(2):41,00)", kRegExpandSz, "A\0"s},
      {R"("v"=hex(1):e9,00,ac,20,00,00)", kRegSz, "\xc3\xa9\xe2\x82\xac\0"s},
      {R"("v"=hex(2):3d,d8,00,de,00,00)", kRegExpandSz, "\xf0\x9f\x98\x80\0"s},
      {R"("v"=hex(7):61,00,00,00,62,00,63,00,00,00,00,00)", kRegMultiSz, "a\0bc\0\0"s},
      {R"("v"=hex(7):61,00,00,00)", kRegMultiSz, "a\0\0"s},
      {R"("v"=hex(7):)", kRegMultiSz, "\0\0"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RegTree tree = parseGood(kHeaderLine + "[HKEY_LOCAL_MACHINE\\K]\n" + c.line + "\n");
    const RegistryValue* value = valueAt(tree, "K", "v");
    // Guards the uses of value below. A failure here leaves the whole test, so the cases after it
    // do not run.
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(c.type, value->type);
    EXPECT_EQ(c.data, value->data);
  }
}

TEST(RegFile, ContinuationLines) {
  // In a raw string a backslash at the end of a line stays in the text instead of joining source
  // lines, so the parser really sees the continuations. One continued line starts with a tab and
  // the others with spaces; neither becomes part of the data.
  RegTree tree = parseGood(kHeaderLine + R"([HKEY_LOCAL_MACHINE\K]
"bin"=hex:01,02,\
  03,04,\
  05
"multi"=hex(7):61,00,00,00,\
	62,00,00,00,00,00
"after"=dword:00000001
)");
  const RegKey* key = findKey(tree.root(RegistryRoot::kLocalMachine), "K");
  ASSERT_NE(nullptr, key);
  // "after" must be a value of its own, which shows that the parser returns to ordinary lines once
  // a list ends. The extra parentheses keep the commas inside the braces from splitting the
  // macro's arguments.
  EXPECT_EQ((std::vector<std::string>{"bin", "multi", "after"}), valueNames(*key));
  EXPECT_EQ("\x01\x02\x03\x04\x05", valueAt(tree, "K", "bin")->data);
  EXPECT_EQ("a\0b\0\0"s, valueAt(tree, "K", "multi")->data);
}

TEST(RegFile, NamesEscapesAndComments) {
  // An unquoted @ is the default value, stored under the empty name, while "@" in quotes is a
  // value that is really called @. A semicolon starts a comment at the beginning of a line, even
  // an indented one, but not inside a quoted name.
  RegTree tree = parseGood(kHeaderLine + R"(; a comment before any key

[HKEY_LOCAL_MACHINE\K]
@="default"
  ; an indented comment
"@"="a value called @"
"a\"b\\c"="escaped name"
"semi;colon"="x"
)");
  const RegKey* key = findKey(tree.root(RegistryRoot::kLocalMachine), "K");
  ASSERT_NE(nullptr, key);
  EXPECT_EQ((std::vector<std::string>{"", "@", "a\"b\\c", "semi;colon"}), valueNames(*key));
  EXPECT_EQ("default\0"s, valueAt(tree, "K", "")->data);
  EXPECT_EQ("a value called @\0"s, valueAt(tree, "K", "@")->data);
}

TEST(RegFile, CaseInsensitiveNamesImpliedParentsAndOrder) {
  // Zeta is opened twice, with different spellings of the root, of Software and of its own name,
  // and another section in between. Both sections must end up in one key.
  RegTree tree = parseGood(kHeaderLine + R"([HKEY_LOCAL_MACHINE\Software\Zeta]
"B"="1"
"a"="2"
[hklm\SOFTWARE\alpha\Deep\Deeper]
"x"="deep"
[HKLM\software\zeta]
"b"="3"
"C"="4"
[HKEY_LOCAL_MACHINE\Software\Mid]
)");
  const RegKey& root = tree.root(RegistryRoot::kLocalMachine);
  // One entry, although the sections spell it Software, SOFTWARE and software.
  EXPECT_EQ((std::vector<std::string>{"Software"}), subKeyNames(root));
  const RegKey* software = root.findSubKey("SOFTWARE");
  ASSERT_NE(nullptr, software);
  // Keys keep the order and the spelling of their first mention, not sorted.
  EXPECT_EQ((std::vector<std::string>{"Zeta", "alpha", "Mid"}), subKeyNames(*software));

  const RegKey* zeta = findKey(root, "software\\ZETA");
  ASSERT_NE(nullptr, zeta);
  // "b" replaced "B" in its place and under its first spelling.
  EXPECT_EQ((std::vector<std::string>{"B", "a", "C"}), valueNames(*zeta));
  EXPECT_EQ("3\0"s, zeta->findValue("b")->value.data);

  // Parents named only by a deeper section exist, with nothing of their own.
  const RegKey* deep = findKey(root, "Software\\Alpha\\DEEP");
  ASSERT_NE(nullptr, deep);
  EXPECT_TRUE(deep->values.empty());
  // The path and the value name both differ in case from the file, which has alpha\Deep\Deeper and
  // "x".
  EXPECT_NE(nullptr, valueAt(tree, "SOFTWARE\\ALPHA\\deep\\deeper", "X"));
  // Deeper exists, but below alpha\Deep. Each name in a path is looked for only among the direct
  // subkeys of the key before it.
  EXPECT_EQ(nullptr, findKey(root, "Software\\Deeper"));
  EXPECT_EQ(nullptr, findKey(root, "Software\\\\Zeta"));
  EXPECT_EQ(nullptr, findKey(root, "Software\\Zeta\\"));
}

TEST(RegFile, RootNames) {
  const std::pair<const char*, RegistryRoot> cases[] = {
      {"HKEY_LOCAL_MACHINE", RegistryRoot::kLocalMachine}, {"HKLM", RegistryRoot::kLocalMachine},
      {"HKEY_CURRENT_USER", RegistryRoot::kCurrentUser},   {"hkcu", RegistryRoot::kCurrentUser},
      {"HKEY_USERS", RegistryRoot::kUsers},                {"HKU", RegistryRoot::kUsers},
      {"HKEY_CLASSES_ROOT", RegistryRoot::kClassesRoot},   {"HKCR", RegistryRoot::kClassesRoot},
      {"hkey_current_config", RegistryRoot::kCurrentConfig}, {"HKCC", RegistryRoot::kCurrentConfig},
  };
  for (const auto& [name, root] : cases) {
    SCOPED_TRACE(name);
    RegTree tree = parseGood(kHeaderLine + "[" + name + "\\K]\n");
    EXPECT_NE(nullptr, tree.root(root).findSubKey("K"));
    // The root named must hold K and nothing else, so the name in brackets did not become a key
    // itself.
    EXPECT_EQ((std::vector<std::string>{"K"}), subKeyNames(tree.root(root)));
  }
}

TEST(RegFile, DeletionFormsRemoveWhatTheyName) {
  // Deletions act on what the lines before them stored, so "drop" is set and then removed.
  // Deleting a value or key that does not exist is no error.
  RegTree tree = parseGood(kHeaderLine + R"([HKEY_LOCAL_MACHINE\A\B\Below]
"x"="1"
[HKEY_LOCAL_MACHINE\A\C]
"keep"="1"
"drop"="2"
"drop"=-
"never there"=-
[-HKEY_LOCAL_MACHINE\a\b]
[-HKEY_LOCAL_MACHINE\A\Nowhere\AtAll]
[HKEY_LOCAL_MACHINE\A\D]
)");
  const RegKey* a = findKey(tree.root(RegistryRoot::kLocalMachine), "A");
  ASSERT_NE(nullptr, a);
  // B went together with Below, while A stays although only deeper sections named it. Nowhere is
  // absent too: a deletion does not create the keys on its path.
  EXPECT_EQ((std::vector<std::string>{"C", "D"}), subKeyNames(*a));
  EXPECT_EQ((std::vector<std::string>{"keep"}), valueNames(*a->findSubKey("C")));
}

TEST(RegFile, Utf16LittleEndianWithByteOrderMark) {
  // The same syntax in two-byte units with CRLF line ends, including a hex list that continues
  // over such a line end.
  RegTree tree = parseGood(utf16LeFile(
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_LOCAL_MACHINE\\Caf\u00e9]\r\n"
      u"\"smile\"=\"\U0001F600\"\r\n"
      u"\"path\"=hex(2):43,00,3a,00,\\\r\n"
      u"  5c,00,00,00\r\n"));
  // Names are looked up in UTF-8 whatever the file's encoding. Only the ASCII c differs in case
  // here, since letter case is ignored for ASCII alone.
  EXPECT_EQ("\xf0\x9f\x98\x80\0"s, valueAt(tree, "caf\xc3\xa9", "smile")->data);
  EXPECT_EQ("C:\\\0"s, valueAt(tree, "Caf\xc3\xa9", "path")->data);
}

TEST(RegFile, Utf8ByteOrderMarkIsSkipped) {
  // The header ends in LF and the other lines in CRLF, so this also shows that one file may mix
  // them and that no CR gets into the data.
  RegTree tree = parseGood("\xEF\xBB\xBF" + kHeaderLine + "[HKLM\\K]\r\n\"v\"=\"x\"\r\n");
  EXPECT_EQ("x\0"s, valueAt(tree, "K", "v")->data);
}

TEST(RegFile, MalformedFilesNameTheLine) {
  struct Case {
    std::string file;
    int line;
  };
  const std::string h = kHeaderLine;
  const Case cases[] = {
      {"", 1},
      {"REGEDIT4\n[HKLM\\K]\n", 1},
      {"\n" + h, 1},
      {h + "[HKEY_NOWHERE\\K]\n", 2},
      {h + "[HKLM\\K\n", 2},
      {h + "[HKLM\\K\\\\L]\n", 2},
      {h + "[HKLM\\K\\]\n", 2},
      {h + "[-HKLM]\n", 2},
      {h + "\"v\"=\"orphan\"\n", 2},
      {h + "[-HKLM\\K]\n\"v\"=\"after a deletion\"\n", 3},
      {h + "[HKLM\\K]\ngarbage\n", 3},
      {h + "[HKLM\\K]\n\"v=\"x\"\n", 3},
      {h + "[HKLM\\K]\n\"v\" \"x\"\n", 3},
      {h + "[HKLM\\K]\n\"v\"=\"unterminated\n", 3},
      {h + "[HKLM\\K]\n\"v\"=\"x\" trailing\n", 3},
      {h + "[HKLM\\K]\n\"v\"=\"a\\nb\"\n", 3},
      {h + "[HKLM\\K]\n\"v\"=str:\"x\"\n", 3},
      {h + "[HKLM\\K]\n\"v\"=dword:123456789\n", 3},
      {h + "[HKLM\\K]\n\"v\"=dword:\n", 3},
      {h + "[HKLM\\K]\n\"v\"=dword:0000000g\n", 3},
      {h + "[HKLM\\K]\n\"v\"=hex:01,zz\n", 3},
      {h + "[HKLM\\K]\n\"v\"=hex:01,,02\n", 3},
      {h + "[HKLM\\K]\n\"v\"=hex:1ff\n", 3},
      {h + "[HKLM\\K]\n\"v\"=hex(q):00\n", 3},
      {h + "[HKLM\\K]\n\"v\"=hex(2:00\n", 3},
      {h + "[HKLM\\K]\n\"v\"=hex(2)00\n", 3},
      {h + "[HKLM\\K]\n\"v\"=hex(2):41\n", 3},
      {h + "[HKLM\\K]\n\"v\"=hex(2):00,d8,41,00,00,00\n", 3},
      // A bad byte on a continuation line is reported on that line, and the lines after
      // a continued value are counted on from there.
      {h + "[HKLM\\K]\n\"v\"=hex:01,\\\n  02,\\\n  zz\n", 5},
      {h + "[HKLM\\K]\n\"v\"=hex:01,\\\n  02\n\"w\"=bad\n", 5},
      {h + "[HKLM\\K]\n\"v\"=hex:01,\\", 3},
      {h + "[HKLM\\K]\r\n\r\n\"v\"=dword:x\r\n", 4},
      {utf16LeFile(u"Windows Registry Editor Version 5.00\r\n\r\n[HKLM\\K]\r\n\"v\"=\"\xD800\"\r\n"), 4},
      {utf16LeFile(u"Windows Registry Editor Version 5.00\r\n") + "\x41", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    RegTree tree;
    std::string err;
    EXPECT_FALSE(parseRegFile(c.file, &tree, &err));
    EXPECT_EQ("line " + std::to_string(c.line) + ":", err.substr(0, err.find(':') + 1)) << err;
  }
}

TEST(RegFile, FailureLeavesTheTreeAsItWas) {
  RegTree tree = parseGood(kHeaderLine + "[HKLM\\Old]\n");
  std::string err;
  // The error comes on the last line, after New and its value have been read in full. A parser
  // that stored straight into tree would leave New behind.
  EXPECT_FALSE(parseRegFile(kHeaderLine + "[HKLM\\New]\n\"v\"=\"x\"\n[HKLM\\Broken\n", &tree, &err));
  const RegKey& root = tree.root(RegistryRoot::kLocalMachine);
  EXPECT_EQ((std::vector<std::string>{"Old"}), subKeyNames(root));
}

// Expects two keys, and everything below them, to be equal: names, order, types and data.
void expectSameKey(const RegKey& expected, const RegKey& actual) {
  // Traces pile up through the recursion, so a failure deep down lists the names of all the keys
  // above it.
  SCOPED_TRACE(expected.name);
  EXPECT_EQ(expected.name, actual.name);
  // Must stop on a difference, because the loop below uses the indexes of expected on actual. It
  // ends only this call; the caller goes on with its next key.
  ASSERT_EQ(valueNames(expected), valueNames(actual));
  for (size_t i = 0; i < expected.values.size(); ++i) {
    SCOPED_TRACE(expected.values[i].name);
    EXPECT_EQ(expected.values[i].value.type, actual.values[i].value.type);
    EXPECT_EQ(expected.values[i].value.data, actual.values[i].value.data);
  }
  ASSERT_EQ(subKeyNames(expected), subKeyNames(actual));
  for (size_t i = 0; i < expected.subKeys.size(); ++i) expectSameKey(*expected.subKeys[i], *actual.subKeys[i]);
}

// Returns the lines of text without their line ends, checking that each ends in LF alone.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Each round takes the text up to the next LF and moves start past it, so two LFs in a row give
  // an empty line.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(std::string::npos, lines.back().find('\r'));
  }
  // start is now just past the last LF, which is the end of the text only if the text ends in one.
  // Anything after it would be missing from lines.
  EXPECT_EQ(text.size(), start) << "the last line has no line end";
  return lines;
}

TEST(RegFileFormat, EachValueTakesItsFormAndReadsBack) {
  struct Case {
    const char* name;
    RegistryValue value;
    const char* line;
    std::string readBack;  // the data parseRegFile returns, when it is not the data written
  };
  // The bytes 2a 00 00 f0 are written as dword:f000002a, most significant digit first. A REG_SZ
  // value is quoted unless it holds a line break, an inner NUL or a byte that is not UTF-8; then
  // it goes as hex(1). In "half", E2 82 is the start of a three-byte sequence cut short, so each
  // byte turns into a character of its own, written as the units e2,00 and 82,00.
  const Case cases[] = {
      {"", {kRegSz, "default\0"s}, R"(@="default")", ""},
      {"@", {kRegSz, "\0"s}, R"("@"="")", ""},
      {"a\"b\\c", {kRegSz, "C:\\x \"y\" ;z\0"s}, R"("a\"b\\c"="C:\\x \"y\" ;z")", ""},
      {"caf\xc3\xa9", {kRegSz, "\xe2\x82\xac\0"s}, "\"caf\xc3\xa9\"=\"\xe2\x82\xac\"", ""},
      {"d", {kRegDword, "\x2a\0\0\xf0"s}, R"("d"=dword:f000002a)", ""},
      // What the quoted and dword forms cannot carry goes as hex.
      {"d3", {kRegDword, "\x01\x02\x03"s}, R"("d3"=hex(4):01,02,03)", ""},
      {"crlf", {kRegSz, "a\r\nb\0"s}, R"("crlf"=hex(1):61,00,0d,00,0a,00,62,00,00,00)", ""},
      {"nul", {kRegSz, "a\0b\0"s}, R"("nul"=hex(1):61,00,00,00,62,00,00,00)", ""},
      {"x", {kRegExpandSz, "%A%\0"s}, R"("x"=hex(2):25,00,41,00,25,00,00,00)", ""},
      {"smile", {kRegExpandSz, "\xf0\x9f\x98\x80\0"s}, R"("smile"=hex(2):3d,d8,00,de,00,00)", ""},
      {"m", {kRegMultiSz, "a\0b\0\0"s}, R"("m"=hex(7):61,00,00,00,62,00,00,00,00,00)", ""},
      {"bin", {kRegBinary, "\xde\xad\0"s}, R"("bin"=hex:de,ad,00)", ""},
      {"empty", {kRegBinary, ""}, R"("empty"=hex:)", ""},
      {"none", {kRegNone, ""}, R"("none"=hex(0):)", ""},
      {"q", {kRegQword, "\x01\0\0\0\0\0\0\x80"s}, R"("q"=hex(b):01,00,00,00,00,00,00,80)", ""},
      {"own", {0x100, "\x01"s}, R"("own"=hex(100):01)", ""},
      // Bytes that are not UTF-8 are Latin-1 characters, and read back as UTF-8.
      {"latin", {kRegSz, "caf\xe9\0"s}, R"("latin"=hex(1):63,00,61,00,66,00,e9,00,00,00)", "caf\xc3\xa9\0"s},
      {"half", {kRegExpandSz, "\xe2\x82\0"s}, R"("half"=hex(2):e2,00,82,00,00,00)", "\xc3\xa2\xc2\x82\0"s},
      // String data without its terminators gets them back, as from any file.
      {"bare", {kRegSz, "ab"}, R"("bare"="ab")", "ab\0"s},
      {"multi", {kRegMultiSz, "a\0"s}, R"("multi"=hex(7):61,00,00,00)", "a\0\0"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RegTree tree;
    tree.root(RegistryRoot::kLocalMachine).addSubKey("K")->setValue(c.name, c.value);
    const std::string text = formatRegFile(tree);
    // The empty strings are the blank lines after the header and after each section.
    EXPECT_EQ((std::vector<std::string>{"Windows Registry Editor Version 5.00", "", "[HKEY_LOCAL_MACHINE\\K]", c.line, ""}),
              linesOf(text));
    const RegTree parsed = parseGood(text);
    const RegistryValue* value = valueAt(parsed, "K", c.name);
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(c.value.type, value->type);
    // An empty readBack stands for "same as written", which is unambiguous because no case here
    // turns data into nothing.
    EXPECT_EQ(c.readBack.empty() ? c.value.data : c.readBack, value->data);
  }
}

TEST(RegFileFormat, WholeTreeReadsBackEqual) {
  // A section ends at the last bracket of its line, so the odd key is called "Odd ] [name". The
  // raw string is interrupted at Caf because escapes such as \xc3 mean nothing inside one; the
  // adjacent literals join into a single text.
  RegTree tree = parseGood(kHeaderLine + R"([HKLM\Software\Zeta]
"B"="1"
"a"=hex(7):61,00,00,00,00,00
[HKLM\Software\Zeta\Empty]
[HKLM\Software\alpha\Deep\Deeper]
"x"=dword:00000001
[HKLM\Software\Odd ] [name]
@="spaces and brackets in a key name"
[HKCU\Environment]
"TEMP"="C:\\Temp"
[HKEY_USERS\S-1-5-18\Caf)" "\xc3\xa9" R"(]
[HKEY_CURRENT_CONFIG\Only]
)");
  // A value on a root itself needs the root's own section.
  tree.root(RegistryRoot::kClassesRoot).setValue("rooted", RegistryValue{kRegBinary, "\x01"});
  RegTree reread = parseGood(formatRegFile(tree));
  for (RegistryRoot root : {RegistryRoot::kLocalMachine, RegistryRoot::kCurrentUser, RegistryRoot::kUsers,
                            RegistryRoot::kClassesRoot, RegistryRoot::kCurrentConfig}) {
    expectSameKey(tree.root(root), reread.root(root));
  }

  // Keys are written depth first in their order, each with a section; a root has none
  // unless it holds values.
  std::vector<std::string> sections;
  for (const std::string& line : linesOf(formatRegFile(tree))) {
    if (line.starts_with('[')) sections.push_back(line);
  }
  // The roots come in the order of the RegistryRoot enumerators and under their long names, even
  // where the text above used short ones. HKEY_CLASSES_ROOT alone has a section of its own, for
  // the value set on it.
  EXPECT_EQ((std::vector<std::string>{
                "[HKEY_LOCAL_MACHINE\\Software]",
                "[HKEY_LOCAL_MACHINE\\Software\\Zeta]",
                "[HKEY_LOCAL_MACHINE\\Software\\Zeta\\Empty]",
                "[HKEY_LOCAL_MACHINE\\Software\\alpha]",
                "[HKEY_LOCAL_MACHINE\\Software\\alpha\\Deep]",
                "[HKEY_LOCAL_MACHINE\\Software\\alpha\\Deep\\Deeper]",
                "[HKEY_LOCAL_MACHINE\\Software\\Odd ] [name]",
                "[HKEY_CURRENT_USER\\Environment]",
                "[HKEY_USERS\\S-1-5-18]",
                "[HKEY_USERS\\S-1-5-18\\Caf\xc3\xa9]",
                "[HKEY_CLASSES_ROOT]",
                "[HKEY_CURRENT_CONFIG\\Only]",
            }),
            sections);
  EXPECT_EQ(kHeaderLine + "\n", formatRegFile(RegTree()));
}

// Names hold bytes that are not UTF-8 as their Latin-1 characters, in the tree and in the
// file, so that both spellings name one key or value and the file stays UTF-8.
TEST(RegFileFormat, NamesWithStrayBytesAreKeptAndReadBackAsLatin1Characters) {
  struct Case {
    const char* given;
    const char* stored;
  };
  // Each stray byte is converted separately: C0 AF is no valid sequence, so C0 becomes C3 80 and
  // AF becomes C2 AF. Bytes that already form a valid sequence stay as they are, even next to a
  // stray one.
  const Case cases[] = {
      {"x\xab", "x\xc2\xab"},
      {"caf\xe9", "caf\xc3\xa9"},
      {"x\xc2\xab", "x\xc2\xab"},                                  // UTF-8 already
      {"\xe2\x82", "\xc3\xa2\xc2\x82"},                             // a sequence cut short
      {"\xc0\xaf", "\xc3\x80\xc2\xaf"},                             // overlong
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},                 // a surrogate
      {"\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},     // beyond U+10FFFF
      {"a\xff\xc3\xa9\"q", "a\xc3\xbf\xc3\xa9\"q"},                // mixed, and escaped in the file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(c.stored, asRegFileText(c.given));
    RegTree tree;
    RegKey* key = tree.root(RegistryRoot::kLocalMachine).addSubKey("K")->addSubKey(c.given);
    key->setValue(c.given, registryDword(1));
    // The other spelling names the same key and value.
    EXPECT_EQ(key, tree.root(RegistryRoot::kLocalMachine).findSubKey("K")->addSubKey(c.stored));
    // Replaces the 1 stored under the other spelling, so one value is left and the text below must
    // show 2.
    key->setValue(c.stored, registryDword(2));
    EXPECT_EQ((std::vector<std::string>{c.stored}), valueNames(*key));

    const std::string text = formatRegFile(tree);
    std::string quoted;
    // Builds the name as a value line shows it, with a backslash before each quote and backslash.
    // A section line takes the name without escapes, so the expected lines use both forms.
    for (const char* p = c.stored; *p != '\0'; ++p) {
      if (*p == '"' || *p == '\\') quoted.push_back('\\');
      quoted.push_back(*p);
    }
    EXPECT_EQ((std::vector<std::string>{"Windows Registry Editor Version 5.00", "", "[HKEY_LOCAL_MACHINE\\K]", "",
                                        "[HKEY_LOCAL_MACHINE\\K\\" + std::string(c.stored) + "]",
                                        "\"" + quoted + "\"=dword:00000002", ""}),
              linesOf(text));
    const RegTree parsed = parseGood(text);
    const RegKey* reread = findKey(parsed.root(RegistryRoot::kLocalMachine), "K");
    ASSERT_NE(nullptr, reread);
    EXPECT_EQ((std::vector<std::string>{c.stored}), subKeyNames(*reread));
    // Has to stop the test when there is no subkey, as the next line reads the first one.
    ASSERT_EQ(1u, reread->subKeys.size());
    EXPECT_EQ((std::vector<std::string>{c.stored}), valueNames(*reread->subKeys[0]));
    for (const char* spelling : {c.given, c.stored}) {
      EXPECT_NE(nullptr, valueAt(parsed, "K\\" + std::string(spelling), spelling));
    }
    // Writing the parsed tree gives the same text again, so repeated loading and saving does not
    // convert names a second time.
    EXPECT_EQ(text, formatRegFile(parsed));
  }
}

// A file written in a Latin-1 code page reads as the writer would have written it.
TEST(RegFile, StrayBytesOfAUtf8FileAreLatin1Characters) {
  // Stray bytes and a valid sequence (C2 AB) stand in the same file, so the choice between Latin-1
  // and UTF-8 has to be made byte by byte and not once for the file.
  const RegTree tree = parseGood(kHeaderLine + "[HKLM\\K\xe9]\n\"n\xab\"=\"d\xe9\"\n\"\xc2\xab\"=dword:00000001\n");
  const RegKey* key = findKey(tree.root(RegistryRoot::kLocalMachine), "K\xc3\xa9");
  ASSERT_NE(nullptr, key);
  EXPECT_EQ("K\xc3\xa9", key->name);
  EXPECT_EQ((std::vector<std::string>{"n\xc2\xab", "\xc2\xab"}), valueNames(*key));
  // The lookup converts its argument as well, so the raw byte AB finds the name stored as C2 AB.
  const RegValueEntry* entry = key->findValue("n\xab");
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ("d\xc3\xa9\0"s, entry->value.data);
}

TEST(RegFileFormat, LongHexListsContinueOnNextLines) {
  std::string bytes;
  // The cast wraps after 255, so the data is every byte value once and then 0 to 43 again. At two
  // digits and a comma per byte, that needs many lines.
  for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>(i));
  RegTree tree;
  RegKey* key = tree.root(RegistryRoot::kLocalMachine).addSubKey("K");
  key->setValue("blob", RegistryValue{kRegBinary, bytes});
  // A name so long that the list starts on the next line.
  key->setValue(std::string(90, 'n'), RegistryValue{kRegMultiSz, std::string(50, 'm') + "\0\0"s});
  const std::string text = formatRegFile(tree);
  // Only the line that ends in the long name is longer than the registry editor's 80.
  const std::string longNameLine = "\"" + std::string(90, 'n') + "\"=hex(7):\\";
  for (const std::string& line : linesOf(text)) {
    // The name alone takes more than 80 characters, so some line must be too long. Allowing only
    // this exact text proves that the list breaks before its first byte.
    if (line != longNameLine) {
      EXPECT_GE(80u, line.size()) << line;
    }
  }
  // The tree is a temporary that lives to the end of the full expression, so the pointer from
  // valueAt is still good while the data is compared. It could not be kept for a later statement.
  EXPECT_EQ(bytes, valueAt(parseGood(text), "K", "blob")->data);
  EXPECT_EQ(std::string(50, 'm') + "\0\0"s, valueAt(parseGood(text), "K", std::string(90, 'n'))->data);
}

}  // namespace
}  // namespace platform
