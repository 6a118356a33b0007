// Text that arrives from the server, in the client's byte form.
//
// The client sends text as if it were ISO 8859-1 (each byte one character) and reads it the
// same way, so a session identifier or token travels back unchanged. gSOAP reads text into
// UTF-8 (the proxies ask it to); these functions turn that into one byte per character. A
// character above U+00FF has no such byte: a value that must travel back unchanged is then
// refused rather than cut, and a message gets "?" in its place.
#ifndef QV_RCMD_SOAP_LATIN1_TEXT_H_
#define QV_RCMD_SOAP_LATIN1_TEXT_H_

#include <string>

namespace rcmd_soap {

// Rewrites the UTF-8 text in place as ISO 8859-1 (never longer). Returns false, leaving the
// text unchanged, when it holds a character above U+00FF. Null text is left alone.
bool utf8ToLatin1(char* text);

// Returns the UTF-8 text as ISO 8859-1, with "?" for each character above U+00FF; "" for
// null text.
std::string latin1Message(const char* text);

}  // namespace rcmd_soap

#endif  // QV_RCMD_SOAP_LATIN1_TEXT_H_
