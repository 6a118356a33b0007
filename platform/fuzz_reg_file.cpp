// libFuzzer target: the registry file reader and writer. Every emulated machine's registry
// and every exported file a tool reads go through parseRegFile, so it must hold against any
// bytes, and it must keep its promises: a failed parse changes nothing, what formatRegFile
// writes is UTF-8 and reads back as the same tree, and writing and reading back give the
// very same text (bytes of a file that are not UTF-8 are Latin-1 characters from the first
// reading on).
//
// The input also names a key and a value, as a program may name them with bytes that are
// not UTF-8: the file must hold such names in UTF-8, and read them back in the form that
// both spellings find.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/reg_file.h"

namespace {

// A tree that already holds keys and values of several types, so that a parse that
// fails half-way has something it could wrongly change.
const char kStartingFile[] =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\Tool]\n"
    "@=\"default value\"\n"
    "\"InstallDir\"=\"C:\\\\Program Files\\\\Tool\"\n"
    "\"Port\"=dword:00001f90\n"
    "\"Paths\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
    "\n"
    "[HKCU\\Empty]\n";

// Whether text is well-formed UTF-8 (no overlong form, surrogate or code point beyond
// U+10FFFF), written here rather than taken from the reader so that both do not share a
// mistake.
bool isWellFormedUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    unsigned long least = 0;
    if (lead >= 0x80) {
      if (lead >= 0xC2 && lead <= 0xDF) length = 2, least = 0x80;
      else if (lead >= 0xE0 && lead <= 0xEF) length = 3, least = 0x800;
      else if (lead >= 0xF0 && lead <= 0xF4) length = 4, least = 0x10000;
      else return false;
      if (i + length > text.size()) return false;
      unsigned long cp = lead & (0x7Fu >> length);
      for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return false;
        cp = cp << 6 | (next & 0x3F);
      }
      if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    }
    i += length;
  }
  return true;
}

void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_reg_file: %s\n%s\n", what, detail.c_str());
  std::abort();
}

platform::RegTree startingTree() {
  platform::RegTree tree;
  std::string err;
  if (!platform::parseRegFile(kStartingFile, &tree, &err)) fail("the starting file does not parse", err);
  return tree;
}

// A name from the input's bytes, as a program might give it: no line break, which the file
// has no form for, and no backslash, which would split a key's name.
std::string nameFrom(const std::string& bytes) {
  std::string name = bytes.substr(0, 64);
  for (char& c : name) {
    if (c == '\r' || c == '\n' || c == '\\') c = '_';
  }
  return name;
}

// Writes a key and a value named by the input, with the name as its text too, and reads
// them back: the text reaches the file through UTF-16 and the names directly, and both must
// come back as the same UTF-8.
void checkNameRoundTrip(const std::string& bytes) {
  const std::string name = nameFrom(bytes);
  if (name.empty()) return;
  platform::RegTree tree;
  tree.root(platform::RegistryRoot::kLocalMachine).addSubKey("K")->addSubKey(name)->setValue(
      name, platform::RegistryValue{platform::kRegSz, name + '\0'});
  const std::string written = platform::formatRegFile(tree);
  if (!isWellFormedUtf8(written)) fail("a name is written in a form that is not UTF-8", written);
  platform::RegTree reread;
  std::string err;
  if (!platform::parseRegFile(written, &reread, &err)) fail("a name is written in a form that does not parse", err + "\n" + written);
  const platform::RegKey* key = platform::findKey(reread.root(platform::RegistryRoot::kLocalMachine), "K\\" + name);
  if (key == nullptr || key->subKeys.size() != 0) fail("the key does not read back by its name", written);
  const platform::RegValueEntry* entry = key->findValue(name);
  if (entry == nullptr || key->values.size() != 1) fail("the value does not read back by its name", written);
  if (key->name != entry->name || entry->value.data != entry->name + '\0') {
    fail("the names read back differ from the text", written);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  static const std::string startingText = platform::formatRegFile(startingTree());

  platform::RegTree tree = startingTree();
  std::string err;
  if (!platform::parseRegFile(bytes, &tree, &err)) {
    if (err.rfind("line ", 0) != 0) fail("the message does not start with the line number", err);
    if (platform::formatRegFile(tree) != startingText) fail("a failed parse changed the tree", err);
    return 0;
  }

  // Writes the tree, reads the text back and writes again.
  const auto rewrite = [&](const std::string& written) {
    platform::RegTree reread;
    std::string why;
    if (!platform::parseRegFile(written, &reread, &why)) fail("the written form does not parse", why + "\n" + written);
    return platform::formatRegFile(reread);
  };
  const std::string written = platform::formatRegFile(tree);
  if (!isWellFormedUtf8(written)) fail("the written form is not UTF-8", written);
  const std::string rewritten = rewrite(written);
  if (rewritten != written) fail("the written form reads back differently", written + "\n---\n" + rewritten);
  checkNameRoundTrip(bytes);
  return 0;
}
