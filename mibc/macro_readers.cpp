// The macro readers: the clauses of each SMIv1 and SMIv2 macro, in their fixed order.
#include <cctype>
#include <cstdlib>

#include "mibc/parser.h"

namespace mibc {
namespace {

using Records = std::optional<std::vector<MibObject>>;

// Returns the access value of an OBJECT-TYPE access keyword, or kAccessNone.
std::int32_t objectAccess(TokenKind kind) {
  // A keyword that is valid elsewhere but not in an OBJECT-TYPE, such as not-implemented, falls to
  // the default too, and readObjectType turns that result into message 145.
  switch (kind) {
    case READ_ONLY:
      return kAccessReadOnly;
    case READ_WRITE:
      return kAccessReadWrite;
    case READ_CREATE:
      return kAccessReadCreate;
    case WRITE_ONLY:
      return kAccessWriteOnly;
    case NOT_ACCESSIBLE:
      return kAccessNotAccessible;
    case ACCESSIBLE_FOR_NOTIFY:
      return kAccessForNotify;
    default:
      return kAccessNone;
  }
}

// Returns whether text is a decimal trap number and nothing else, storing it in *number.
bool readTrapNumber(const std::string& text, std::int32_t* number) {
  // The empty text needs its own test: the digit loop would pass it and strtoll would read it as
  // 0.
  if (text.empty()) return false;
  for (char c : text) {
    // A sign fails here as well, so "-1" is refused. The cast matters because isdigit is undefined
    // for a negative char.
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  // Base 10 is fixed so that a leading zero does not mean octal: "010" gives 10. Digits too many
  // for a long long come back as its maximum, which the range test below refuses, so no separate
  // overflow check is needed. "2147483647" is accepted and "2147483648" is not; *number is written
  // only on success.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return false;
  *number = static_cast<std::int32_t>(value);
  return true;
}

}  // namespace

// Starts a reader's result with a single fresh record of the given kind, built in the storage of
// spareRecords_ so that its capacity is used again. Callers take front() as the new record, so
// spareRecords_ must hold no elements on entry.
Records MibParser::oneRecord(int kind) {
  Records records(std::in_place, std::move(spareRecords_));
  spareRecords_.clear();
  records->emplace_back(kind);
  return records;
}

// Expects STATUS to be the next token, not the current one. On success token_ is the first token
// after the description and any REFERENCE clause, and the caller has to judge it. The status value
// itself is not checked, and a null description pointer means that the text is skipped.
bool MibParser::readStatusAndDescription(int missingStatus, int missingDescription,
                                         std::optional<std::string>* description) {
  if (next() != STATUS) {
    reportWithToken(missingStatus);
    return false;
  }
  next();  // the status value
  if (next() != DESCRIPTION) {
    reportWithToken(missingDescription);
    return false;
  }
  if (description != nullptr) {
    *description = tokenizer_->readQuotedText();
  } else {
    tokenizer_->skipQuotedText();
  }
  if (next() == REFERENCE) {
    dropQuotedText();
    next();
  }
  return true;
}

// Must be called straight after the description text, with no next() in between: the loop reads
// first and tests afterwards, so an ASSIGN that was already current would be passed over.
// TF_COMMENTS is given on each read because the annotations, texts beginning with '#', are
// collected here. Other tokens are dropped. The loop can also end on NULL_TYPE or the end of the
// file, so callers test for ASSIGN themselves.
void MibParser::readAnnotations(MibObject* record) {
  while (next(TF_COMMENTS) != ASSIGN && token_ != NULL_TYPE && token_ != END_OF_FILE) {
    if (token_ == REFERENCE) {
      dropQuotedText();
    } else if (!text_.empty() && text_.front() == '#') {
      record->annotations.push_back(text_);
      trace_->annotation(text_);
    }
  }
}

// Reads the clauses up to ASSIGN and leaves it as the current token; the value behind it is not
// read here. The name only labels the trace and is not stored in the record. From the syntax on,
// each clause ends with token_ on the first token behind it, which is how an optional clause can
// be tested for and passed over.
Records MibParser::readObjectType(const std::string& name) {
  trace_->startObject(name);
  if (next() != SYNTAX) {
    reportWithToken(142);
    trace_->endObjectWithLine(name, diagnostics_->line());
    return std::nullopt;
  }
  Records records = oneRecord(OBJECT_TYPE);
  MibObject& record = records->front();
  if (!parseSyntax(&record, false)) {
    reportWithToken(143);
    trace_->endObjectWithLine(name, diagnostics_->line());
    return std::nullopt;
  }
  // An id of 0 closes the trace entry without a message from here. The two failures above do not
  // use this helper because they also trace the line number.
  auto fail = [&](int id) -> Records {
    if (id != 0) reportWithToken(id);
    trace_->endObject(name);
    return std::nullopt;
  };
  if (token_ == UNITS) {
    record.units = tokenizer_->readQuotedText();
    next();
  }
  // The keyword table gives ACCESS and MAX-ACCESS the same kind, so both spellings pass.
  if (token_ != ACCESS) return fail(144);
  next();
  record.access = objectAccess(token_);
  if (record.access == kAccessNone) return fail(145);
  trace_->objectAccess(text_);
  next();
  if (token_ != STATUS) return fail(146);
  next();
  if (!isStatusValue()) return fail(147);
  trace_->objectStatus(text_);
  // The status is kept as its token kind, so "current" and "mandatory" are both stored as
  // MANDATORY.
  record.status = token_;
  next();
  if (token_ == DESCRIPTION) {
    record.description = tokenizer_->readQuotedText();
    if (!record.description) {
      trace_->endObjectWithLine(name, diagnostics_->line());
      return std::nullopt;
    }
    trace_->objectDescription(*record.description);
    next();
  }
  if (token_ == REFERENCE) {
    if (!tokenizer_->skipReference()) return fail(0);
    next();
  }
  if (token_ == AUGMENTS) {
    // The row named by AUGMENTS is kept in varbinds, the field that holds the variables of traps
    // and notifications. { ifEntry } stores one name, while { a, b } has size 2 and fails with
    // 148.
    std::optional<std::vector<std::string>> augments = readList(TF_COMMA, PLAIN_LIST);
    if (augments && augments->size() > 1) return fail(148);
    // An empty AUGMENTS list names no row; the object is taken without one.
    if (augments) record.varbinds = std::move(*augments);
  } else if (token_ == INDEX) {
    std::optional<std::vector<std::string>> index = readList(TF_COMMA, PLAIN_LIST);
    if (index) record.index = std::move(*index);
  }
  // The default value is read only to get past it and to check its form; nothing of it is stored.
  if (token_ == DEFVAL && !readList(TF_COMMA, DEFVAL_LIST)) return fail(149);
  if (token_ != ASSIGN) return fail(150);
  return records;
}

// Unlike the macro readers that stop at ASSIGN, this one reads the value as well and fills in
// name, parent, subid and line. It may return several records: the nodes on the way come first and
// the named one last.
Records MibParser::readObjectIdentifier(const std::string& name) {
  if (next() != ASSIGN) {
    reportWithToken(151);
    return std::nullopt;
  }
  std::vector<OidComponent>& c = components_;
  const int n = readOidValue(&c, kMaxOidComponents);
  if (n == 0) return std::nullopt;
  // A value longer than { parent subid }, or one that starts at a root's number, also gives
  // every node on its way, so that each parent the output names is defined in it.
  for (std::size_t k = 1; k + 1 < c.size(); ++k) {
    // Only the components between the first and the last are checked here. For { iso org(3) dod(6)
    // 1 } these are org and dod; a two-part value such as { foo 1 } has none. The bound is written
    // k + 1 < size so that the unsigned size is never decremented below zero.
    if (c[k].subid == -1) {
      diagnostics_->report(152, {c[k].label.value_or(name)});
      return std::nullopt;
    }
  }
  std::optional<RegistrationPath> path = registrationPath(c, startLine_);
  if (!path) {
    diagnostics_->report(153, {name});
    return std::nullopt;
  }
  // The last component is checked on its own, since the loop above stops before it.
  if (c.back().subid == -1) {
    diagnostics_->report(152, {name});
    return std::nullopt;
  }
  MibObject& record = path->nodes.emplace_back(OBJECT_IDENTIFIER);
  record.name = name;
  record.parent = std::move(path->parent);
  record.subid = c.back().subid;
  record.line = startLine_;
  // The nodes are a member of path and not a local variable, so without std::move the whole vector
  // would be copied.
  return std::move(path->nodes);
}

// A trap's value is a bare number, not a braced list, so it is read here and the record leaves
// complete, with name, subid and line set.
Records MibParser::readTrapType(const std::string& name) {
  Records records = oneRecord(TRAP_TYPE);
  MibObject& record = records->front();
  record.name = name;
  trace_->startTrap(name);
  if (next() != ENTERPRISE) {
    reportWithToken(154);
    return std::nullopt;
  }
  next();
  if (token_ == LABEL) {
    record.parent = text_;
    record.enterprise = text_;
    trace_->trapEnterprise(text_);
  } else if (token_ == BRACE && text_ == "{") {
    // The braced form names the enterprise by its last component.
    constexpr int kMaxEnterpriseTokens = 100;
    bool closed = false;
    // Each token overwrites the one before, so { iso foo } ends with foo as parent and enterprise.
    // The limit counts the closing brace too, and it also ends the loop when the file runs out
    // before a brace appears.
    for (int i = 0; i < kMaxEnterpriseTokens && !closed; ++i) {
      next();
      if (!text_.empty() && text_.back() == '}') {
        closed = true;
      } else {
        record.parent = text_;
        record.enterprise = text_;
      }
    }
    if (!closed) {
      diagnostics_->report(155);
      return std::nullopt;
    }
  } else {
    reportWithToken(156);
    return std::nullopt;
  }
  next();
  if (token_ == VARIABLES) {
    std::optional<std::vector<std::string>> variables = readList(TF_COMMA, PLAIN_LIST);
    if (!variables) {
      reportWithToken(157);
      return std::nullopt;
    }
    record.varbinds = std::move(*variables);
    trace_->varbindCount(static_cast<int>(record.varbinds.size()));
  }
  if (token_ == DESCRIPTION) {
    record.description = tokenizer_->readQuotedText();
    if (record.description) trace_->trapDescription(*record.description);
    // This moves token_ on to the ASSIGN tested below. Without a DESCRIPTION, token_ must already
    // be there.
    readAnnotations(&record);
  }
  if (token_ != ASSIGN) {
    reportWithToken(159);
    return std::nullopt;
  }
  // A number arrives as a LABEL token, like a name, so its digits are checked separately below.
  if (next() != LABEL) {
    reportWithToken(161);
    return std::nullopt;
  }
  if (!readTrapNumber(text_, &record.subid)) {
    reportWithToken(160);
    return std::nullopt;
  }
  record.line = startLine_;
  trace_->trapEnd(text_, name);
  return records;
}

// OBJECTS is optional, and a list that cannot be read does not fail the macro by itself: the
// STATUS test that follows decides by the token left behind. The reader stops at ASSIGN.
Records MibParser::readNotificationType(const std::string& name) {
  Records records = oneRecord(NOTIFICATION_TYPE);
  MibObject& record = records->front();
  trace_->startNotification(name, diagnostics_->line());
  next();
  if (token_ == OBJECTS) {
    std::optional<std::vector<std::string>> objects = readList(TF_COMMA, PLAIN_LIST);
    if (objects) {
      for (const std::string& object : *objects) trace_->notificationObject(object);
      record.varbinds = std::move(*objects);
    }
  }
  if (token_ != STATUS) {
    reportWithToken(170);
    return std::nullopt;
  }
  next();  // the status value
  if (next() != DESCRIPTION) {
    reportWithToken(171);
    return std::nullopt;
  }
  record.description = tokenizer_->readQuotedText();
  readAnnotations(&record);
  trace_->endNotification(name);
  if (token_ != ASSIGN) {
    reportWithToken(172);
    return std::nullopt;
  }
  return records;
}

Records MibParser::readModuleIdentity(const std::string& /*name*/) {
  Records records = oneRecord(MODULE_IDENTITY);
  MibObject& record = records->front();
  // The three clauses are mandatory and must come in this order; each is paired with the message
  // for its absence, and its text is dropped.
  const std::pair<TokenKind, int> droppedClauses[] = {{LAST_UPDATED, 162}, {ORGANIZATION, 163}, {CONTACT_INFO, 164}};
  for (const auto& [keyword, id] : droppedClauses) {
    if (next() != keyword) {
      reportWithToken(id);
      return std::nullopt;
    }
    dropQuotedText();
  }
  if (next() != DESCRIPTION) {
    reportWithToken(165);
    return std::nullopt;
  }
  record.description = tokenizer_->readQuotedText();
  // Takes any number of REVISION and DESCRIPTION pairs, including none, until ASSIGN. Their texts
  // are dropped, so the record keeps the module's own description. Any other token, the end of the
  // file included, ends the loop with message 166.
  for (;;) {
    next();
    if (token_ == ASSIGN) return records;
    if (token_ != REVISION) {
      reportWithToken(166);
      return std::nullopt;
    }
    dropQuotedText();
    if (next() != DESCRIPTION) {
      reportWithToken(165);
      return std::nullopt;
    }
    dropQuotedText();
  }
}

Records MibParser::readObjectIdentity(const std::string& /*name*/) {
  Records records = oneRecord(OBJECT_IDENTITY);
  MibObject& record = records->front();
  if (!readStatusAndDescription(167, 168, &record.description)) return std::nullopt;
  if (token_ != ASSIGN) {
    reportWithToken(169);
    return std::nullopt;
  }
  return records;
}

namespace {

// The two group macros differ only in their list keyword and message ids.
struct GroupGrammar {
  // The kind given to the record once the clauses have been read.
  int kind;
  TokenKind listKeyword;
  int missingList, missingStatus, invalidStatus, missingDescription, missingAssign;
};
const GroupGrammar kObjectGroup{OBJECT_GROUP, OBJECTS, 178, 179, 180, 181, 182};
const GroupGrammar kNotificationGroup{NOTIFICATION_GROUP, NOTIFICATIONS, 173, 174, 175, 176, 177};

// Reads a group macro's clauses; false after reporting an error.
bool readGroup(MibParser& parser, Tokenizer& tokenizer, Diagnostics& diagnostics, const GroupGrammar& g) {
  // Reports with the current token's text, so it has to be called before another token is read.
  auto fail = [&](int id) {
    diagnostics.report(id, {parser.tokenText()});
    return false;
  };
  if (parser.next() != g.listKeyword) return fail(g.missingList);
  parser.readList(TF_COMMA, PLAIN_LIST);  // the members are not kept
  if (parser.token() != STATUS) return fail(g.missingStatus);
  // "current" has the kind MANDATORY in the keyword table and is therefore accepted here.
  const TokenKind status = parser.next();
  if (status != MANDATORY && status != OPTIONAL && status != OBSOLETE && status != DEPRECATED) {
    return fail(g.invalidStatus);
  }
  if (parser.next() != DESCRIPTION) return fail(g.missingDescription);
  tokenizer.skipQuotedText();
  if (parser.next() == REFERENCE) {
    tokenizer.skipQuotedText();
    parser.next();
  }
  if (parser.token() != ASSIGN) return fail(g.missingAssign);
  return true;
}

}  // namespace

Records MibParser::readObjectGroup(const std::string& /*name*/) {
  // The record is created only after all clauses have passed, and carries nothing but its kind.
  if (!readGroup(*this, *tokenizer_, *diagnostics_, kObjectGroup)) return std::nullopt;
  return oneRecord(kObjectGroup.kind);
}

Records MibParser::readNotificationGroup(const std::string& /*name*/) {
  if (!readGroup(*this, *tokenizer_, *diagnostics_, kNotificationGroup)) return std::nullopt;
  return oneRecord(kNotificationGroup.kind);
}

// Checks the nested SUPPORTS and VARIATION parts but keeps none of their content. Both loops are
// steered by token_, so each part must end by reading the token that follows it.
Records MibParser::readAgentCapabilities(const std::string& /*name*/) {
  if (next() != PRODUCT_RELEASE) {
    reportWithToken(183);
    return std::nullopt;
  }
  dropQuotedText();
  if (!readStatusAndDescription(184, 185, nullptr)) return std::nullopt;
  while (token_ == SUPPORTS) {
    if (next() == LABEL) next();  // the supported module's name
    if (token_ != INCLUDES) {
      reportWithToken(186);
      return std::nullopt;
    }
    readList(TF_COMMA, PLAIN_LIST);  // the included groups are not kept
    while (token_ == VARIATION) {
      next();  // the object's name
      next();
      // With a null record the syntax is parsed only to get past it. The optional clauses of a
      // variation are tested one after the other, so they are accepted in this order only.
      if (token_ == SYNTAX && !parseSyntax(nullptr, false)) return std::nullopt;
      if (token_ == WRITE_SYNTAX && !parseSyntax(nullptr, false)) return std::nullopt;
      if (token_ == ACCESS) {
        next();
        // This set differs from objectAccess: not-implemented is allowed for a variation, and
        // not-accessible is not.
        if (token_ != READ_ONLY && token_ != READ_WRITE && token_ != WRITE_ONLY && token_ != READ_CREATE &&
            token_ != ACCESSIBLE_FOR_NOTIFY && token_ != NOT_IMPLEMENTED) {
          reportWithToken(187);
          return std::nullopt;
        }
        next();
      }
      if (token_ == CREATION_REQUIRES) readList(TF_COMMA, PLAIN_LIST);
      if (token_ == DEFVAL && !readList(TF_COMMA, DEFVAL_LIST)) {
        reportWithToken(188);
        return std::nullopt;
      }
      if (token_ != DESCRIPTION) {
        reportWithToken(185);
        return std::nullopt;
      }
      dropQuotedText();
      next();
    }
  }
  if (token_ != ASSIGN) {
    reportWithToken(189);
    return std::nullopt;
  }
  return oneRecord(AGENT_CAPABILITIES);
}

Records MibParser::readModuleCompliance(const std::string& /*name*/) {
  if (!readStatusAndDescription(190, 191, nullptr)) return std::nullopt;
  // Tested ahead of the loop so that at least one MODULE part is required: an ASSIGN right after
  // the description gives 192, whereas a stray token after a complete part gives 194.
  if (token_ != MODULE) {
    reportWithToken(192);
    return std::nullopt;
  }
  for (;;) {
    if (token_ == ASSIGN) return oneRecord(MODULE_COMPLIANCE);
    if (token_ != MODULE) {
      reportWithToken(194);
      return std::nullopt;
    }
    // TF_COMPLIANCE goes with the reads that may land on an OBJECT part, which is expected below
    // as COMPLIANCE_OBJECT; the keyword table itself lists OBJECT only as CONTINUE, the start of a
    // two-word keyword. The name may be absent, in which case token_ is already the next clause.
    if (next(TF_COMPLIANCE) == LABEL) next(TF_COMPLIANCE);  // the module's name
    if (token_ == MANDATORY_GROUPS) readList(TF_COMPLIANCE, PLAIN_LIST);  // not kept
    // Takes GROUP and OBJECT parts in any order and number. Each must close with a DESCRIPTION,
    // and the read after it picks the next part or leaves the loop.
    for (;;) {
      if (token_ == GROUP) {
        next();  // the group's name
        next();
      } else if (token_ == COMPLIANCE_OBJECT) {
        next();  // the object's name
        next();
        if (token_ == SYNTAX && !parseSyntax(nullptr, false)) return std::nullopt;
        if (token_ == WRITE_SYNTAX && !parseSyntax(nullptr, false)) return std::nullopt;
        if (token_ == MIN_ACCESS) {
          next();  // the access value
          next();
        }
      } else {
        break;  // the next MODULE part, or the end
      }
      if (token_ != DESCRIPTION) {
        reportWithToken(193);
        return std::nullopt;
      }
      dropQuotedText();
      next(TF_COMPLIANCE);
    }
  }
}

}  // namespace mibc
