// The writer of the client's SOAP requests: one RPC-style, SOAP-encoded envelope holding
// one operation element and its parameters, byte for byte in the form the server expects.
//
// Every request has the same frame: the XML declaration; the Envelope declaring all rows of
// the namespace table, in order; no Header; a Body carrying the SOAP encoding style and
// id="_0"; the operation element. Parameters are unqualified child elements, each with its
// xsi:type (booleans excepted). Absent values (null pointers) are written as nil elements.
//
// Text is written byte by byte as if it were ISO 8859-1 (the code page the client runs in
// travels separately, in its environment table): bytes 0x01-0x7F stand for themselves except
// "&", "<", ">" and carriage return, and every byte from 0x80 up becomes a decimal character
// reference. Byte 0 cannot travel in XML at all; text holding one is refused.
//
// A RequestWriter builds one request; it is cheap and not shared between threads.
#ifndef QV_RCMD_SOAP_REQUEST_WRITER_H_
#define QV_RCMD_SOAP_REQUEST_WRITER_H_

#include <string>
#include <string_view>

#include "rcmd/soap/soap_types.h"

namespace rcmd_soap {

// Appends text as XML character data in the client's escaping (see above). Byte 0 is
// written as it is: callers refuse such text first.
void appendEscapedText(std::string* out, std::string_view text);

// Returns bytes as standard base64 text (RFC 2045 alphabet, "=" padding, no line breaks).
std::string base64Text(const unsigned char* bytes, size_t size);

class RequestWriter {
 public:
  // Starts the envelope, the body and the operation element, a qualified name such as
  // "ns5:invoke".
  explicit RequestWriter(const char* operation);

  // The add functions append one parameter in the order called. Those that can fail return
  // false, append nothing and set *err when the value cannot be sent as it stands.

  // An xsd:string parameter; the text may not hold byte 0.
  bool addString(const char* name, std::string_view text, std::string* err);
  // An xsd:base64Binary parameter; a null buffer gives a nil element, one of size 0 an empty
  // element.
  bool addBase64(const char* name, const xsd__base64Binary& bytes, std::string* err);
  // A boolean parameter, "true" or "false", without xsi:type.
  void addBoolean(const char* name, bool value);
  // An ns3:Map parameter: one item per pair, in the map's order.
  bool addMap(const char* name, const ns3__Map* map, std::string* err);
  // A SOAP-encoded array of strings, with its element count in SOAP-ENC:arrayType.
  bool addStringArray(const char* name, const ArrayOf_USCORExsd_USCOREstring* array,
                      std::string* err);

  // Closes the operation, the body and the envelope; returns the whole request text.
  std::string finish();

 private:
  // Appends "<name xsi:type=\"type\"" (no xsi:type when type is null).
  void openTag(const char* name, const char* type);
  // Appends a nil element.
  void addNil(const char* name, const char* type);
  // Appends an xsd:string element holding text.
  void addText(const char* name, std::string_view text);
  // Appends an xsd:string element, or a nil one for null text.
  void addStringElement(const char* name, const char* text);

  std::string operation_;
  std::string xml_;
};

}  // namespace rcmd_soap

#endif  // QV_RCMD_SOAP_REQUEST_WRITER_H_
