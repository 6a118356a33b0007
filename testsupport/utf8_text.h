// A strict UTF-8 check for tests of files that must stay UTF-8, written apart from the
// product's own conversions so that a test does not share their mistakes.
#ifndef QV_TESTSUPPORT_UTF8_TEXT_H_
#define QV_TESTSUPPORT_UTF8_TEXT_H_

#include <cstddef>
#include <string_view>

namespace testsupport {

// Returns whether bytes decode as UTF-8 with nothing left over: no stray continuation
// byte, sequence cut short, overlong form, surrogate or code point beyond U+10FFFF.
inline bool isStrictUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    size_t length = 1;
    unsigned long least = 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      least = 0x10000;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      least = 0x800;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      least = 0x80;
    } else if (lead >= 0x80) {
      return false;
    }
    if (i + length > bytes.size()) return false;
    unsigned long cp = length == 1 ? lead : lead & (0xFFu >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = cp << 6 | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace testsupport

#endif  // QV_TESTSUPPORT_UTF8_TEXT_H_
