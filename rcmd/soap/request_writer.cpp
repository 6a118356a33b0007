/*
 * Writes a SOAP request by appending to a single string, from the XML declaration to the closing
 * envelope tag. The constructor leaves the operation element open, each add function appends one
 * complete child to it, and finish() closes everything and hands the text over. Nothing already
 * written is revised, so the order of the calls is the order on the wire. Values are checked
 * before their first character is appended, so a refused value leaves the text as it was.
 */
#include "rcmd/soap/request_writer.h"

#include <utility>

#include "stdsoap2.h"

namespace rcmd_soap {

namespace {

// The encoding style of every request, the URI of the SOAP-ENC row.
const char kSoapEncoding[] = "http://schemas.xmlsoap.org/soap/encoding/";

}  // namespace

void appendEscapedText(std::string* out, std::string_view text) {
  for (char ch : text) {
    // Where char is signed, bytes from 0x80 up are negative and would miss the comparison below,
    // hence the cast.
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&':
        out->append("&amp;");
        break;
      case '<':
        out->append("&lt;");
        break;
      case '>':
        out->append("&gt;");
        break;
      case '\r':
        // A literal carriage return would be folded into a line feed by the server's parser.
        out->append("&#xD;");
        break;
      default:
        // Each byte gets a reference of its own, even inside a UTF-8 sequence: 0xE9 becomes
        // "&#233;", and C3 A9 becomes "&#195;&#169;".
        if (c >= 0x80) {
          out->append("&#");
          out->append(std::to_string(c));
          out->push_back(';');
        } else {
          out->push_back(ch);
        }
    }
  }
}

std::string base64Text(const unsigned char* bytes, size_t size) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Rounds up to whole groups of four characters: 5 bytes give (5 + 2) / 3 * 4 = 8.
  text.reserve((size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    // Three bytes form a 24-bit group, which is read off as four 6-bit indexes, highest first.
    unsigned long group = (static_cast<unsigned long>(bytes[i]) << 16) |
                          (static_cast<unsigned long>(bytes[i + 1]) << 8) | bytes[i + 2];
    text.push_back(kAlphabet[(group >> 18) & 63]);
    text.push_back(kAlphabet[(group >> 12) & 63]);
    text.push_back(kAlphabet[(group >> 6) & 63]);
    text.push_back(kAlphabet[group & 63]);
  }
  // One or two bytes are left, and the missing ones count as zero bits. One byte gives two
  // characters and "==", two give three and "=": "f" (0x66) has the indexes 25 and 32, so "Zg==".
  if (i < size) {
    unsigned long group = static_cast<unsigned long>(bytes[i]) << 16;
    if (i + 1 < size) group |= static_cast<unsigned long>(bytes[i + 1]) << 8;
    text.push_back(kAlphabet[(group >> 18) & 63]);
    text.push_back(kAlphabet[(group >> 12) & 63]);
    text.push_back(i + 1 < size ? kAlphabet[(group >> 6) & 63] : '=');
    text.push_back('=');
  }
  return text;
}

RequestWriter::RequestWriter(const char* operation) : operation_(operation) {
  // gSOAP's own framing: a line feed after the declaration, no white space between elements.
  xml_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope";
  // The table has no stored length; the row with a null id ends the loop and must stay last.
  for (const Namespace* ns = namespaces; ns->id != nullptr; ++ns) {
    xml_ += " xmlns:";
    xml_ += ns->id;
    xml_ += "=\"";
    xml_ += ns->ns;
    xml_ += '"';
  }
  xml_ += "><SOAP-ENV:Body SOAP-ENV:encodingStyle=\"";
  xml_ += kSoapEncoding;
  xml_ += "\" id=\"_0\"><";
  xml_ += operation_;
  xml_ += '>';
}

// Leaves the tag without its ">", so that the caller can add further attributes or close it as a
// nil element.
void RequestWriter::openTag(const char* name, const char* type) {
  xml_ += '<';
  xml_ += name;
  if (type != nullptr) {
    xml_ += " xsi:type=\"";
    xml_ += type;
    xml_ += '"';
  }
}

void RequestWriter::addNil(const char* name, const char* type) {
  openTag(name, type);
  xml_ += " xsi:nil=\"true\"/>";
}

void RequestWriter::addText(const char* name, std::string_view text) {
  openTag(name, "xsd:string");
  xml_ += '>';
  appendEscapedText(&xml_, text);
  xml_ += "</";
  xml_ += name;
  xml_ += '>';
}

void RequestWriter::addStringElement(const char* name, const char* text) {
  if (text == nullptr) {
    addNil(name, "xsd:string");
  } else {
    // No check for byte 0 is needed on this path, since a C string ends at the first one.
    addText(name, text);
  }
}

bool RequestWriter::addString(const char* name, std::string_view text, std::string* err) {
  // The view carries its own length, so a zero byte can sit inside the text and has to be looked
  // for.
  if (text.find('\0') != std::string_view::npos) {
    *err = std::string("The text of ") + name + " holds a byte 0, which XML cannot carry";
    return false;
  }
  addText(name, text);
  return true;
}

bool RequestWriter::addBase64(const char* name, const xsd__base64Binary& bytes,
                              std::string* err) {
  if (bytes.__ptr == nullptr) {
    addNil(name, "xsd:base64Binary");
    return true;
  }
  // Must come before the cast to size_t below, which would turn -1 into an enormous length.
  if (bytes.__size < 0) {
    *err = std::string("The byte buffer of ") + name + " has a negative size";
    return false;
  }
  openTag(name, "xsd:base64Binary");
  xml_ += '>';
  xml_ += base64Text(bytes.__ptr, static_cast<size_t>(bytes.__size));
  xml_ += "</";
  xml_ += name;
  xml_ += '>';
  return true;
}

// The null type makes openTag leave out xsi:type, and the ">" that ends the start tag is part of
// the literals.
void RequestWriter::addBoolean(const char* name, bool value) {
  openTag(name, nullptr);
  xml_ += value ? ">true</" : ">false</";
  xml_ += name;
  xml_ += '>';
}

bool RequestWriter::addMap(const char* name, const ns3__Map* map, std::string* err) {
  if (map == nullptr) {
    addNil(name, "ns3:Map");
    return true;
  }
  // A null item array is accepted with a size of 0, which gives an empty map element; with a
  // larger size the loop below would read through the null pointer.
  if (map->__sizeitem < 0 || (map->__sizeitem > 0 && map->item == nullptr)) {
    *err = std::string("The map of ") + name + " has a size that does not match its items";
    return false;
  }
  openTag(name, "ns3:Map");
  xml_ += '>';
  for (int i = 0; i < map->__sizeitem; ++i) {
    const ns3__mapItem* item = map->item[i];
    if (item == nullptr) {
      // A null entry still takes its place as a nil item, so the number of items equals
      // __sizeitem.
      addNil("item", "ns3:mapItem");
      continue;
    }
    openTag("item", "ns3:mapItem");
    xml_ += '>';
    // Key and value may each be null on their own and are then written as nil elements.
    addStringElement("key", item->key);
    addStringElement("value", item->value);
    xml_ += "</item>";
  }
  xml_ += "</";
  xml_ += name;
  xml_ += '>';
  return true;
}

bool RequestWriter::addStringArray(const char* name, const ArrayOf_USCORExsd_USCOREstring* array,
                                   std::string* err) {
  if (array == nullptr) {
    addNil(name, "SOAP-ENC:Array");
    return true;
  }
  if (array->__size < 0 || (array->__size > 0 && array->__ptr == nullptr)) {
    *err = std::string("The array of ") + name + " has a size that does not match its strings";
    return false;
  }
  openTag(name, "SOAP-ENC:Array");
  // Relies on openTag having left the tag open. Two strings give "xsd:string[2]".
  xml_ += " SOAP-ENC:arrayType=\"xsd:string[";
  xml_ += std::to_string(array->__size);
  xml_ += "]\">";
  // Null strings become nil items, which keeps the number of elements equal to the count declared
  // above.
  for (int i = 0; i < array->__size; ++i) addStringElement("item", array->__ptr[i]);
  xml_ += "</";
  xml_ += name;
  xml_ += '>';
  return true;
}

std::string RequestWriter::finish() {
  xml_ += "</";
  xml_ += operation_;
  xml_ += "></SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";
  // Moves the text out of the writer instead of copying it, so finish() must be the last call and
  // made only once.
  return std::move(xml_);
}

}  // namespace rcmd_soap
