// The compiler's trace file (<name>.dbg): one record per thing the parser meets.
//
// Every method writes one fixed record with its value; a TraceRecords without a stream
// writes nothing. The records reach the stream in pieces of a few kilobytes (at the latest
// by flush or the destructor); or they stay in a string the owner keeps.
#ifndef QV_MIBC_TRACE_RECORDS_H_
#define QV_MIBC_TRACE_RECORDS_H_

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "mibc/stream_text.h"

namespace mibc {

class TraceRecords {
 public:
  // Writes to out (not owned; null: nowhere).
  explicit TraceRecords(std::FILE* out) : stream_(out) {}
  // Appends to *text (not owned).
  explicit TraceRecords(std::string* text) : stream_(nullptr), text_(text) {}
  TraceRecords(const TraceRecords&) = delete;
  TraceRecords& operator=(const TraceRecords&) = delete;

  // Hands the records gathered so far to the stream.
  void flush() { stream_.flush(); }

  void mibFile(const std::string& argument);   // "#-MIBFILE: %s\n\n"
  void moduleName(const std::string& name);    // "#-MODULENAME: %s\n\n"
  void startObject(const std::string& name);   // "#-START_OBJECTNAME: %s\n"
  void typeNameSyntax(const std::string& name);  // "#-OBJECT_SYNTAX: %s\n"
  // "#-OBJECT_SYNTAX: %s" with the keyword, then " %s\n" with the restriction.
  void plainSyntax(const std::string& keyword, const std::optional<std::string>& restriction);
  // INTEGER: "#-OBJECT_SYNTAX: %s " with the keyword and " %s" with a restriction if any.
  void integerSyntaxStart(const std::string& keyword, const std::optional<std::string>& restriction);
  void integerNamesStart();                        // "{ "
  void integerNameToken(const std::string& token);  // " %s"
  void integerNamesEnd();                          // " }"
  void integerSyntaxEnd();                         // "\n"
  void sequenceOfSyntax(const std::string& text);  // "#-OBJCET_SYNTAX: %s\n"
  void objectAccess(const std::string& keyword);   // "#-OBJECT_ACCESS: %s\n"
  void objectStatus(const std::string& keyword);   // "#-OBJECT_STATUS: %s\n"
  void objectDescription(const std::string& text);  // "#-OBJECT_DESCRIPTION: \"%s\"\n"
  // "#-OBJECT_OID: %s" parent, " %d\n" subid, "#-END_OBJECTNAME: %s\n\n" name.
  void registration(const std::string& parent, int subid, const std::string& name);
  void endObjectWithLine(const std::string& name, int line);  // "#-END_OBJECTNAME: %s\nLINE: %d\n"
  void endObject(const std::string& name);                   // "#-END_OBJECTNAME: %s\n\n"
  void startTrap(const std::string& name);                   // "#-START_TRAPNAME: %s\n"
  void trapEnterprise(const std::string& name);              // "#-TRAP_ENTERPRISE: %s\n"
  void varbindCount(int count);                              // "#-VARBIND_COUNT: %d\n"
  void trapDescription(const std::string& text);             // "DESCRIPTION: \"%s\"\n"
  void annotation(const std::string& text);                  // "%s\n"
  // "#-TRAP_SPECIFIC_ID: %s\n", "#-RULE_HANDLER: \n", "#-NOTICE_HANDLER: \n",
  // "#-ENABLE: true\n", "#-TRAPEND: %s\n\n"
  void trapEnd(const std::string& number, const std::string& name);
  void startNotification(const std::string& name, int line);  // "TRAPSTART: %s\nLINE: %d\n"
  void notificationObject(const std::string& name);          // "OBJECT: %s\n"
  void endNotification(const std::string& name);             // "TRAPEND: %s\n"
  void skippedMacro(const std::string& name);                // "#-SKIPPED_MACRO: %s\n\n"
  void skippedType(const std::string& name);                 // "#-SKIPPED_TYPE: %s\n\n"

 private:
  // A piece of a record: a literal's length is known where it is written, so it is not
  // counted again for every record.
  template <std::size_t N>
  static constexpr std::string_view view(const char (&literal)[N]) {
    return std::string_view(literal, N - 1);
  }
  static std::string_view view(std::string_view text) { return text; }

  // Appends the pieces to the records.
  template <typename... Pieces>
  void put(const Pieces&... pieces) {
    if (text_ != nullptr) {
      (text_->append(view(pieces)), ...);
    } else {
      (stream_.append(view(pieces)), ...);
    }
  }

  StreamText stream_;
  std::string* text_ = nullptr;
};

}  // namespace mibc

#endif  // QV_MIBC_TRACE_RECORDS_H_
