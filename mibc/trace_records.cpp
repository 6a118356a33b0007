#include "mibc/trace_records.h"

namespace mibc {

void TraceRecords::mibFile(const std::string& argument) {
  if (out_) std::fprintf(out_, "#-MIBFILE: %s\n\n", argument.c_str());
}

void TraceRecords::moduleName(const std::string& name) {
  if (out_) std::fprintf(out_, "#-MODULENAME: %s\n\n", name.c_str());
}

void TraceRecords::startObject(const std::string& name) {
  if (out_) std::fprintf(out_, "#-START_OBJECTNAME: %s\n", name.c_str());
}

void TraceRecords::typeNameSyntax(const std::string& name) {
  if (out_) std::fprintf(out_, "#-OBJECT_SYNTAX: %s\n", name.c_str());
}

void TraceRecords::plainSyntax(const std::string& keyword, const std::optional<std::string>& restriction) {
  if (!out_) return;
  std::fprintf(out_, "#-OBJECT_SYNTAX: %s", keyword.c_str());
  std::fprintf(out_, " %s\n", restriction ? restriction->c_str() : "(null)");
}

void TraceRecords::integerSyntaxStart(const std::string& keyword, const std::optional<std::string>& restriction) {
  if (!out_) return;
  std::fprintf(out_, "#-OBJECT_SYNTAX: %s ", keyword.c_str());
  if (restriction) std::fprintf(out_, " %s", restriction->c_str());
}

void TraceRecords::integerNamesStart() {
  if (out_) std::fputs("{ ", out_);
}

void TraceRecords::integerNameToken(const std::string& token) {
  if (out_) std::fprintf(out_, " %s", token.c_str());
}

void TraceRecords::integerNamesEnd() {
  if (out_) std::fputs(" }", out_);
}

void TraceRecords::integerSyntaxEnd() {
  if (out_) std::fputs("\n", out_);
}

void TraceRecords::sequenceOfSyntax(const std::string& text) {
  if (out_) std::fprintf(out_, "#-OBJCET_SYNTAX: %s\n", text.c_str());
}

void TraceRecords::objectAccess(const std::string& keyword) {
  if (out_) std::fprintf(out_, "#-OBJECT_ACCESS: %s\n", keyword.c_str());
}

void TraceRecords::objectStatus(const std::string& keyword) {
  if (out_) std::fprintf(out_, "#-OBJECT_STATUS: %s\n", keyword.c_str());
}

void TraceRecords::objectDescription(const std::string& text) {
  if (out_) std::fprintf(out_, "#-OBJECT_DESCRIPTION: \"%s\"\n", text.c_str());
}

void TraceRecords::registration(const std::string& parent, int subid, const std::string& name) {
  if (!out_) return;
  std::fprintf(out_, "#-OBJECT_OID: %s", parent.c_str());
  std::fprintf(out_, " %d\n", subid);
  std::fprintf(out_, "#-END_OBJECTNAME: %s\n\n", name.c_str());
}

void TraceRecords::endObjectWithLine(const std::string& name, int line) {
  if (out_) std::fprintf(out_, "#-END_OBJECTNAME: %s\nLINE: %d\n", name.c_str(), line);
}

void TraceRecords::endObject(const std::string& name) {
  if (out_) std::fprintf(out_, "#-END_OBJECTNAME: %s\n\n", name.c_str());
}

void TraceRecords::startTrap(const std::string& name) {
  if (out_) std::fprintf(out_, "#-START_TRAPNAME: %s\n", name.c_str());
}

void TraceRecords::trapEnterprise(const std::string& name) {
  if (out_) std::fprintf(out_, "#-TRAP_ENTERPRISE: %s\n", name.c_str());
}

void TraceRecords::varbindCount(int count) {
  if (out_) std::fprintf(out_, "#-VARBIND_COUNT: %d\n", count);
}

void TraceRecords::trapDescription(const std::string& text) {
  if (out_) std::fprintf(out_, "DESCRIPTION: \"%s\"\n", text.c_str());
}

void TraceRecords::annotation(const std::string& text) {
  if (out_) std::fprintf(out_, "%s\n", text.c_str());
}

void TraceRecords::trapEnd(const std::string& number, const std::string& name) {
  if (!out_) return;
  std::fprintf(out_, "#-TRAP_SPECIFIC_ID: %s\n", number.c_str());
  std::fputs("#-RULE_HANDLER: \n#-NOTICE_HANDLER: \n#-ENABLE: true\n", out_);
  std::fprintf(out_, "#-TRAPEND: %s\n\n", name.c_str());
}

void TraceRecords::startNotification(const std::string& name, int line) {
  if (out_) std::fprintf(out_, "TRAPSTART: %s\nLINE: %d\n", name.c_str(), line);
}

void TraceRecords::notificationObject(const std::string& name) {
  if (out_) std::fprintf(out_, "OBJECT: %s\n", name.c_str());
}

void TraceRecords::endNotification(const std::string& name) {
  if (out_) std::fprintf(out_, "TRAPEND: %s\n", name.c_str());
}

void TraceRecords::skippedMacro(const std::string& name) {
  if (out_) std::fprintf(out_, "#-SKIPPED_MACRO: %s\n\n", name.c_str());
}

void TraceRecords::skippedType(const std::string& name) {
  if (out_) std::fprintf(out_, "#-SKIPPED_TYPE: %s\n\n", name.c_str());
}

}  // namespace mibc
