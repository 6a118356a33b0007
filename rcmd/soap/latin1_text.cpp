#include "rcmd/soap/latin1_text.h"

namespace rcmd_soap {

namespace {

// Decodes the UTF-8 character at text (gSOAP writes only well-formed sequences; a stray
// byte is taken as the character of its value). Returns its length and sets *c.
size_t decode(const unsigned char* text, unsigned long* c) {
  unsigned char lead = text[0];
  size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (lead < 0xC0 || lead >= 0xF8) length = 1;
  unsigned long value = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((text[i] & 0xC0) != 0x80) {
      *c = lead;
      return 1;
    }
    value = (value << 6) | (text[i] & 0x3F);
  }
  *c = value;
  return length;
}

}  // namespace

bool utf8ToLatin1(char* text) {
  if (text == nullptr) return true;
  const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
  for (const unsigned char* p = in; *p != 0;) {
    unsigned long c;
    p += decode(p, &c);
    if (c > 0xFF) return false;
  }
  char* out = text;
  for (const unsigned char* p = in; *p != 0;) {
    unsigned long c;
    p += decode(p, &c);
    *out++ = static_cast<char>(c);
  }
  *out = '\0';
  return true;
}

std::string latin1Message(const char* text) {
  std::string message;
  if (text == nullptr) return message;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0;) {
    unsigned long c;
    p += decode(p, &c);
    message.push_back(c > 0xFF ? '?' : static_cast<char>(c));
  }
  return message;
}

}  // namespace rcmd_soap
