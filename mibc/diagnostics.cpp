/*
 * Turns a message id and its arguments into a finished line of text and delivers it to a console
 * stream or onto the end of a string. A report passes through three steps: messageText finds the
 * template by binary search in a constant table, formatMessage fills its conversions, and report
 * puts the line number in front. The table and the two free functions hold no changing state, so
 * they work without a Diagnostics object. The object adds the destination and the line number,
 * which is whatever setLine and countLine last left there, so the caller has to bring it up to
 * date before it reports.
 */
#include "mibc/diagnostics.h"

#include <algorithm>
#include <iterator>

namespace mibc {
namespace {

struct CatalogueEntry {
  int id;
  // A string literal, so the pointer that messageText hands out stays valid for the whole run and
  // must not be freed. Only "%s" is filled in; a "%d" would reach the user as it stands.
  const char* text;
};

// The message catalogue, sorted by id. The texts are kept byte for byte as the compiler has
// always printed them, slips included (the two blanks in 189, "maximun" in 199).
constexpr CatalogueEntry kCatalogue[] = {
    {108, "Failure to open temporary file %s"},
    {109, "Failure to open input file %s"},
    {111, "Error defining MIB module: unexpected keyword %s"},
    {112, "Error defining IMPORTS or EXPORTS: missing ';' or too many imports/exports"},
    {114, "Error defining object: expected a label, found reserved symbol %s"},
    {115, "Error defining object: found %s"},
    {116, "Nested module definitions not allowed"},
    {117, "Error while not parsing a module: found: %s"},
    {118, "Error defining object: end of file found"},
    {119, "Error defining registration: Invalid parent label or subid"},
    {120, "Error defining MIB Module: Missing keyword END"},
    {123, "Warning: token longer than allowed maximum, truncating"},
    {125, "Error defining quoted text: expected opening quote, found %s"},
    {126, "Error defining quoted text: missing closing quote"},
    {127, "Error: IMPLIED not before last object"},
    {128, "Error: Quoted text too long at %s"},
    {130, "Warning: Expected comma, found %s"},
    {131, "Warning: Skipping unexpected comma %s"},
    {132, "Warning: Extra comma found before %s"},
    {137, "Error defining MIB module: Expected '::=', found %s"},
    {138, "Error defining MIB module: Expected 'BEGIN', found %s"},
    {139, "Error defining TEXTUAL-CONVENTION: Expected 'STATUS', found %s"},
    {140, "Error defining TEXTUAL-CONVENTION: Expected 'DESCRIPTION', found %s"},
    {141, "Error defining TEXTUAL-CONVENTION: Expected 'SYNTAX', found %s"},
    {142, "Error defining OBJECT-TYPE: Expected 'SYNTAX', found %s"},
    {143, "Error defining OBJECT-TYPE: last token %s"},
    {144, "Error defining OBJECT-TYPE: Expected 'MAX-ACCESS', found %s"},
    {145, "Error defining OBJECT-TYPE: Invalid ACCESS type %s"},
    {146, "Error defining OBJECT-TYPE: Expected 'STATUS', found %s"},
    {147, "Error defining OBJECT-TYPE: Invalid STATUS type %s"},
    {148, "Error defining AUGMENTS: More than one value specified"},
    {149, "Error defining DEFVAL: No default value specified"},
    {150, "Error defining OBJECT-TYPE: Expected '::=', found %s"},
    {151, "Error defining OBJECT IDENTIFIER: Expected '::=', found %s"},
    {152, "Error defining OBJECT IDENTIFIER: no subid for object label %s"},
    {153, "Error defining OBJECT IDENTIFIER: invalid registration for %s"},
    {154, "Error defining TRAP-TYPE: Expected 'ENTERPRISE', found %s"},
    {155, "Error defining ENTERPRISE: missing '}' or too long of registration"},
    {156, "Error defining ENTERPRISE: Expected object name or registration, found %s"},
    {157, "Error defining VARIABLES: Expected '{', found %s"},
    {159, "Error defining TRAP-TYPE: Expected '::=', found %s"},
    {160, "Error defining trap number: Expected integer, found %s"},
    {161, "Error defining trap number: Found reserved symbol %s"},
    {162, "Error defining MODULE-IDENTITY: Expected 'LAST-UPDATED', found %s"},
    {163, "Error defining MODULE-IDENTITY: Expected 'ORGANIZATION', found %s"},
    {164, "Error defining MODULE-IDENTITY: Expected 'CONTACT-INFO', found %s"},
    {165, "Error defining MODULE-IDENTITY: Expected 'DESCRIPTION', found %s"},
    {166, "Error defining MODULE-IDENTITY: Expected '::=', found %s"},
    {167, "Error defining OBJECT-IDENTITY: Expected 'STATUS', found %s"},
    {168, "Error defining OBJECT-IDENTITY: Expected 'DESCRIPTION', found %s"},
    {169, "Error defining OBJECT-IDENTITY: Expected '::=', found %s"},
    {170, "Error defining NOTIFICATION-TYPE: Expected 'STATUS', found %s"},
    {171, "Error defining NOTIFICATION-TYPE: Expected 'DESCRIPTION', found %s"},
    {172, "Error defining NOTIFICATION-TYPE: Expected '::=', found %s"},
    {173, "Error defining NOTIFICATION-GROUP: Expected 'NOTIFICATIONS', found %s"},
    {174, "Error defining NOTIFICATION-GROUP: Expected 'STATUS', found %s"},
    {175, "Error defining NOTIFICATION-GROUP: Invalid STATUS type %s"},
    {176, "Error defining NOTIFICATION-GROUP: Expected 'DESCRIPTION', found %s"},
    {177, "Error defining NOTIFICATION-GROUP: Expected '::=', found %s"},
    {178, "Error defining OBJECT-GROUP: Expected 'OBJECTS', found %s"},
    {179, "Error defining OBJECT-GROUP: Expected 'STATUS', found %s"},
    {180, "Error defining OBJECT-GROUP: Invalid STATUS type %s"},
    {181, "Error defining OBJECT-GROUP: Expected 'DESCRIPTION', found %s"},
    {182, "Error defining OBJECT-GROUP: Expected '::=', found %s"},
    {183, "Error defining AGENT-CAPABILITIES: Expected 'PRODUCT-RELEASE', found %s"},
    {184, "Error defining AGENT-CAPABILITIES: Expected 'STATUS', found %s"},
    {185, "Error defining AGENT-CAPABILITIES: Expected 'DESCRIPTION', found %s"},
    {186, "Error defining AGENT-CAPABILITIES: Expected 'INCLUDES', found %s"},
    {187, "Error defining AGENT-CAPABILITIES: Expected valid ACCESS type, found %s"},
    {188, "Error defining DEFVAL: No default value specified"},
    {189, "Error defining  AGENT-CAPABILITIES: Expected '::=', found %s"},
    {190, "Error defining MODULE-COMPLIANCE: Expected 'STATUS', found %s"},
    {191, "Error defining MODULE-COMPLIANCE: Expected 'DESCRIPTION', found %s"},
    {192, "Error defining MODULE-COMPLIANCE: Expected 'MODULE', found %s"},
    {193, "Error defining MODULE-COMPLIANCE: Expected 'DESCRIPTION', found %s"},
    {194, "Error defining MODULE-COMPLIANCE: Expected 'MODULE' or '::=', found %s"},
    {195, "Error defining OBJECT IDENTIFIER: Expected '{', found %s"},
    {196, "Error defining OBJECT IDENTIFIER: Expected subid, found %s"},
    {197, "Error defining OBJECT IDENTIFIER: Expected '}', found %s"},
    {198, "Error defining OBJECT IDENTIFIER: Missing ')' at end of %s"},
    {199, "Error defining OBJECT IDENTIFIER: maximun number of subids is %s"},
    {200, "Error defining object SYNTAX: Expected 'OF', found %s"},
    {201, "Error defining SYNTAX: Base type undefined %s"},
    {202, "Error defining SYNTAX: Invalid keyword %s"},
    {203, "Error defining ASN.1 Type: duplicate type with conflicting definition %s"},
    {204, "Error defining REFERENCE: Missing REFERENCE text"},
    {205, "Error defining REFERENCE: missing closing quote"},
    {206, "Error defining object enumeration: Expected '}', found %s"},
    {207, "Error defining enumerated type: Missing '(' in %s"},
    {208, "Error defining enumerated type: Invalid value %s"},
    {209, "Error defining enumerated type: Missing ')' in %s"},
    {210, "Error defining enumeration list: Unexpected EOF"},
};

// Checked at compile time: a row added out of order stops the build instead of making lookups
// miss. Equal ids pass, since neither is less than the other, and a lookup would then reach only
// the first of them, so a new id must not be in the table yet.
static_assert(std::is_sorted(std::begin(kCatalogue), std::end(kCatalogue),
                             [](const CatalogueEntry& a, const CatalogueEntry& b) { return a.id < b.id; }),
              "the catalogue is looked up by binary search");

}  // namespace

// The ids have gaps, so an id cannot serve as an index into the table; the search compares ids
// instead.
const char* messageText(int id) {
  const auto found = std::lower_bound(std::begin(kCatalogue), std::end(kCatalogue), id,
                                      [](const CatalogueEntry& entry, int key) { return entry.id < key; });
  // The search gives the first row whose id is not below the one asked for, which need not be a
  // match. For 110 it stops at 111 and the ids differ; for 211 it runs to the end, which has to be
  // tested first because there is no row to read there.
  if (found == std::end(kCatalogue) || found->id != id) return nullptr;
  return found->text;
}

// Each "%s" takes the next argument; a "%s" without one is left empty and surplus arguments
// are ignored. Any other '%' is copied as it stands (the catalogue has none). An id outside
// the catalogue gives an empty text.
std::string formatMessage(int id, const std::vector<std::string>& args) {
  const char* text = messageText(id);
  std::string result;
  // Has to come before the loop, which would read through the null pointer. A report with an
  // unknown id still prints its line prefix, with nothing after it.
  if (text == nullptr) return result;
  // Counts the conversions met, not the arguments used, so it may run past args.size(); the test
  // below keeps the access in range.
  std::size_t next = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    // Looking one character ahead stays inside the text: p[0] is not the terminator, so p[1] is at
    // worst the terminator itself, and a '%' at the very end is then copied like any other
    // character.
    if (p[0] == '%' && p[1] == 's') {
      // The argument goes straight into the result and is not scanned, so a "%s" inside a token
      // from the MIB is printed and takes no further argument.
      if (next < args.size()) result += args[next];
      ++next;
      // Steps onto the 's', and the loop's own increment then steps past it. Without this, message
      // 115 with "x" would end in "found xs".
      ++p;
    } else {
      result += *p;
    }
  }
  return result;
}

// The whole line is written however long it is; the 2048-character buffer of the original
// report is not reproduced.
void Diagnostics::report(int id, const std::vector<std::string>& args) {
  // Without a destination the report is dropped before any text is built, and the write below
  // never gets a null stream.
  if (console_ == nullptr && text_ == nullptr) return;
  // The line feed comes first, so each report starts on a fresh line whatever was printed before
  // it, and the last one leaves its line open. With line_ at 42, message 123 gives a line feed and
  // then "Line: 42: Warning: token longer than allowed maximum, truncating".
  const std::string text = "\nLine: " + std::to_string(line_) + ": " + formatMessage(id, args);
  // Each constructor sets one destination and leaves the other null, so this test picks the one
  // that was given. The string is appended to, which keeps earlier reports in order.
  if (text_ != nullptr) {
    text_->append(text);
  } else {
    // Written by length and not as a format string: a '%' that came in with an argument is plain
    // text here, and a zero byte in it does not cut the line short.
    std::fwrite(text.data(), 1, text.size(), console_);
  }
}

}  // namespace mibc
