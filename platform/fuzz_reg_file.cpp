// libFuzzer target: the registry file reader. Every emulated machine's registry and every
// exported file a tool reads go through parseRegFile, so it must hold against any bytes,
// and it must keep its two promises: a failed parse changes nothing, and what
// formatRegFile writes reads back as the same tree.
//
// String data in the file's quoted form may hold bytes that are not UTF-8; the writer
// gives each such byte as its Latin-1 character, so the first write of such a tree is
// allowed to differ once. From then on, and for every file that is UTF-8 or UTF-16 as a
// whole, writing and reading back must give the very same text.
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
  const std::string rewritten = rewrite(written);
  const bool unicodeFile = bytes.starts_with("\xFF\xFE") || isWellFormedUtf8(bytes);
  if (unicodeFile && rewritten != written) fail("the written form reads back differently", written + "\n---\n" + rewritten);
  if (rewrite(rewritten) != rewritten) fail("the written form does not settle", rewritten);
  return 0;
}
