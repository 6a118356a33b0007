#include "mibc/trace_records.h"

namespace mibc {
namespace {

// An absent text reads "(null)", as the trace file has always shown it.
std::string_view textOr(const std::optional<std::string>& text) { return text ? std::string_view(*text) : "(null)"; }

}  // namespace

void TraceRecords::mibFile(const std::string& argument) { put("#-MIBFILE: ", argument, "\n\n"); }

void TraceRecords::moduleName(const std::string& name) { put("#-MODULENAME: ", name, "\n\n"); }

void TraceRecords::startObject(const std::string& name) { put("#-START_OBJECTNAME: ", name, "\n"); }

void TraceRecords::typeNameSyntax(const std::string& name) { put("#-OBJECT_SYNTAX: ", name, "\n"); }

// An absent restriction still fills its place, so OCTET STRING without one gives "#-OBJECT_SYNTAX:
// OCTET STRING (null)".
void TraceRecords::plainSyntax(const std::string& keyword, const std::optional<std::string>& restriction) {
  put("#-OBJECT_SYNTAX: ", keyword, " ", textOr(restriction), "\n");
}

// Leaves the line open for the named numbers; integerSyntaxEnd must finish it. Unlike in
// plainSyntax, an absent restriction adds nothing, and a present one follows two spaces, as in
// "INTEGER  (0..10)".
void TraceRecords::integerSyntaxStart(const std::string& keyword, const std::optional<std::string>& restriction) {
  put("#-OBJECT_SYNTAX: ", keyword, " ");
  if (restriction) put(" ", *restriction);
}

void TraceRecords::integerNamesStart() { put("{ "); }

// Tokens carry their own punctuation, since only a space is put before each: up, (, 1 and )
// between start and end give "{  up ( 1 ) }".
void TraceRecords::integerNameToken(const std::string& token) { put(" ", token); }

void TraceRecords::integerNamesEnd() { put(" }"); }

void TraceRecords::integerSyntaxEnd() { put("\n"); }

void TraceRecords::sequenceOfSyntax(const std::string& text) { put("#-OBJCET_SYNTAX: ", text, "\n"); }

void TraceRecords::objectAccess(const std::string& keyword) { put("#-OBJECT_ACCESS: ", keyword, "\n"); }

void TraceRecords::objectStatus(const std::string& keyword) { put("#-OBJECT_STATUS: ", keyword, "\n"); }

void TraceRecords::objectDescription(const std::string& text) { put("#-OBJECT_DESCRIPTION: \"", text, "\"\n"); }

void TraceRecords::registration(const std::string& parent, int subid, const std::string& name) {
  put("#-OBJECT_OID: ", parent, " ", DecimalText(subid), "\n#-END_OBJECTNAME: ", name, "\n\n");
}

void TraceRecords::endObjectWithLine(const std::string& name, int line) {
  put("#-END_OBJECTNAME: ", name, "\nLINE: ", DecimalText(line), "\n");
}

void TraceRecords::endObject(const std::string& name) { put("#-END_OBJECTNAME: ", name, "\n\n"); }

void TraceRecords::startTrap(const std::string& name) { put("#-START_TRAPNAME: ", name, "\n"); }

void TraceRecords::trapEnterprise(const std::string& name) { put("#-TRAP_ENTERPRISE: ", name, "\n"); }

void TraceRecords::varbindCount(int count) { put("#-VARBIND_COUNT: ", DecimalText(count), "\n"); }

void TraceRecords::trapDescription(const std::string& text) { put("DESCRIPTION: \"", text, "\"\n"); }

void TraceRecords::annotation(const std::string& text) { put(text, "\n"); }

// The number is copied as text, while the handler and enable lines are the same for every trap.
void TraceRecords::trapEnd(const std::string& number, const std::string& name) {
  put("#-TRAP_SPECIFIC_ID: ", number, "\n#-RULE_HANDLER: \n#-NOTICE_HANDLER: \n#-ENABLE: true\n#-TRAPEND: ", name,
      "\n\n");
}

void TraceRecords::startNotification(const std::string& name, int line) {
  put("TRAPSTART: ", name, "\nLINE: ", DecimalText(line), "\n");
}

void TraceRecords::notificationObject(const std::string& name) { put("OBJECT: ", name, "\n"); }

void TraceRecords::endNotification(const std::string& name) { put("TRAPEND: ", name, "\n"); }

void TraceRecords::skippedMacro(const std::string& name) { put("#-SKIPPED_MACRO: ", name, "\n\n"); }

void TraceRecords::skippedType(const std::string& name) { put("#-SKIPPED_TYPE: ", name, "\n\n"); }

}  // namespace mibc
