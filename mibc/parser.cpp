// The module loop, registrations, imports, type assignments and the shared clause readers.
#include "mibc/parser.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace mibc {
namespace {

// An IMPORTS or EXPORTS clause ends within this many tokens.
constexpr int kMaxImportSteps = 500;
// A quoted list item may grow to this many characters.
constexpr size_t kMaxQuotedItem = 1024;
// The word after a name that makes the definition a macro definition.
constexpr std::string_view kMacro = "MACRO";

bool startsWith(const std::string& text, char c) { return !text.empty() && text.front() == c; }
bool endsWith(const std::string& text, char c) { return !text.empty() && text.back() == c; }

std::string withoutFinalPunctuation(std::string text) {
  if (endsWith(text, ',') || endsWith(text, ';')) text.pop_back();
  return text;
}

bool isMacroKeyword(TokenKind kind) {
  switch (kind) {
    case OBJECT_TYPE:
    case OBJECT_IDENTIFIER:
    case TRAP_TYPE:
    case MODULE_IDENTITY:
    case OBJECT_IDENTITY:
    case NOTIFICATION_TYPE:
    case OBJECT_GROUP:
    case NOTIFICATION_GROUP:
    case MODULE_COMPLIANCE:
    case AGENT_CAPABILITIES:
      return true;
    default:
      return false;
  }
}

// The SMI's base types, which the compiler knows by their keywords (Integer32, Counter32 ...).
bool isBaseTypeKeyword(int kind) {
  switch (kind) {
    case INTEGER:
    case NETWORK_ADDRESS:
    case IP_ADDRESS:
    case COUNTER:
    case GAUGE:
    case TIME_TICKS:
    case OPAQUE:
    case COUNTER64:
    case UNSIGNED32:
      return true;
    default:
      return false;
  }
}

// The type names that a list of named numbers may follow ("SYNTAX RowStatus { active(1) }").
bool isNamedTypeKeyword(int kind) { return kind == DISPLAY_STRING || kind == PHYS_ADDRESS || isKnownConvention(kind); }

bool isPlainSyntax(int kind) {
  switch (kind) {
    case OBJECT_IDENTIFIER:
    case OCTET_STRING:
    case NETWORK_ADDRESS:
    case IP_ADDRESS:
    case COUNTER:
    case GAUGE:
    case TIME_TICKS:
    case OPAQUE:
    case NULL_TYPE:
    case DISPLAY_STRING:
    case PHYS_ADDRESS:
    case COUNTER64:
    case UNSIGNED32:
      return true;
    default:
      return isKnownConvention(kind);
  }
}

// The leading decimal number of text, as atoi reads it (after white space, with a sign),
// kept within 32 bits.
std::int32_t leadingNumber(std::string_view text) {
  // Any magnitude beyond 32 bits is kept as this one: it clamps alike.
  constexpr long long kBeyond = static_cast<long long>(INT32_MAX) + 2;
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = std::min(value * 10 + (text[i] - '0'), kBeyond);
  return static_cast<std::int32_t>(std::clamp<long long>(negative ? -value : value, INT32_MIN, INT32_MAX));
}

struct GenericTrap {
  std::int32_t number;
  const char* name;
};
const GenericTrap kGenericTraps[] = {{0, "coldStart"}, {1, "warmStart"}, {2, "linkDown"},
                                     {3, "linkUp"},    {4, "authenticationFailure"}, {5, "egpNeighborLoss"}};

}  // namespace

MibParser::MibParser(Tokenizer* tokenizer, Diagnostics* diagnostics, TraceRecords* trace, TypeTable* types,
                     ImportList* imports, PassMode mode)
    : tokenizer_(tokenizer), diagnostics_(diagnostics), trace_(trace), types_(types), imports_(imports), mode_(mode) {}

TokenKind MibParser::next(int flags) {
  token_ = tokenizer_->nextToken(&text_, flags);
  return token_;
}

void MibParser::reportWithToken(int id) { diagnostics_->report(id, {text_}); }

void MibParser::dropQuotedText() { tokenizer_->skipQuotedText(); }

bool MibParser::isStatusValue() const {
  return token_ == MANDATORY || token_ == OPTIONAL || token_ == OBSOLETE || token_ == DEPRECATED;
}

std::optional<std::vector<MibModule>> MibParser::parse() {
  std::vector<MibModule> modules;
  modules_ = &modules;
  inModule_ = false;
  moduleHasTraps_ = false;
  pendingSymbols_.clear();
  diagnostics_->setLine(1);

  next();
  while (token_ != END_OF_FILE) {
    TokenKind kind = token_;
    // Modules may define the names the tokenizer knows as types.
    if (kind == DISPLAY_STRING || kind == PHYS_ADDRESS || isKnownConvention(kind)) kind = LABEL;

    if (kind == LABEL) {
      std::string name = text_;
      startLine_ = diagnostics_->line();
      next();
      if (token_ == BRACE && text_ == "{") {
        if (inModule_) {
          reportWithToken(115);
          return std::nullopt;
        }
        // The module's own object identifier in its header is not needed.
        while (token_ != END_OF_FILE && !startsWith(text_, '}')) next();
        next();
      }
      if (token_ == DEFINITIONS) {
        if (inModule_) {
          diagnostics_->report(116);
          return std::nullopt;
        }
        trace_->moduleName(name);
        if (next() != ASSIGN) {
          reportWithToken(137);
          return std::nullopt;
        }
        if (next() != BEGIN) {
          reportWithToken(138);
          return std::nullopt;
        }
        modules.push_back(MibModule{name, {}});
        // Made room for at once: moving the records each time the list outgrows its room
        // would touch about twice the memory they take.
        modules.back().definitions.reserve(tokenizer_->assignmentsAhead());
        numberedNodes_.clear();
        inModule_ = true;
      } else if (!inModule_) {
        reportWithToken(117);
        return std::nullopt;
      } else if (token_ == LABEL && text_ == kMacro) {
        if (!skipMacro(name)) return std::nullopt;
      } else if (token_ == ASSIGN) {
        if (!readTypeAssignment(name, false)) return std::nullopt;
        continue;  // the assignment left the next token
      } else if (isMacroKeyword(token_)) {
        std::optional<std::vector<MibObject>> records = readMacro(name);
        if (!records || !registerDefinition(std::move(name), std::move(*records))) return std::nullopt;
      } else if (token_ == NULL_TYPE || token_ == END_OF_FILE) {
        diagnostics_->report(118);
        return std::nullopt;
      } else {
        reportWithToken(115);
        return std::nullopt;
      }
    } else if (kind == IMPORTS || kind == EXPORTS) {
      if (!inModule_) {
        reportWithToken(111);
        return std::nullopt;
      }
      if (!readImports()) return std::nullopt;
    } else if (kind == END) {
      if (!inModule_) {
        reportWithToken(111);
        return std::nullopt;
      }
      if (moduleHasTraps_ && !modules.back().definitions.empty()) fixTraps(&modules.back());
      inModule_ = false;
      moduleHasTraps_ = false;
    } else if (inModule_) {
      // A keyword stands where a name should only in the base modules, which define the
      // macros and the base types that the compiler knows by their keywords.
      const std::string keyword = text_;
      const int keywordLine = diagnostics_->line();
      startLine_ = keywordLine;
      next();
      if (token_ == LABEL && text_ == kMacro) {
        if (!skipMacro(keyword)) return std::nullopt;
      } else if (token_ == ASSIGN && isBaseTypeKeyword(kind)) {
        if (!readTypeAssignment(keyword, true)) return std::nullopt;
        continue;  // the assignment left the next token
      } else {
        // Reported where the keyword stood, as if nothing had been read after it.
        const int line = diagnostics_->line();
        diagnostics_->setLine(keywordLine);
        diagnostics_->report(114, {keyword});
        diagnostics_->setLine(line);
        return std::nullopt;
      }
    } else {
      reportWithToken(114);
      return std::nullopt;
    }
    next();
  }
  if (inModule_) {
    diagnostics_->report(120);
    return std::nullopt;
  }
  modules_ = nullptr;
  return modules;
}

std::optional<std::vector<MibObject>> MibParser::readMacro(const std::string& name) {
  switch (token_) {
    case OBJECT_TYPE:
      return readObjectType(name);
    case OBJECT_IDENTIFIER:
      return readObjectIdentifier(name);
    case TRAP_TYPE:
      moduleHasTraps_ = true;
      return readTrapType(name);
    case MODULE_IDENTITY:
      return readModuleIdentity(name);
    case OBJECT_IDENTITY:
      return readObjectIdentity(name);
    case NOTIFICATION_TYPE:
      return readNotificationType(name);
    case OBJECT_GROUP:
      return readObjectGroup(name);
    case NOTIFICATION_GROUP:
      return readNotificationGroup(name);
    case MODULE_COMPLIANCE:
      return readModuleCompliance(name);
    case AGENT_CAPABILITIES:
      return readAgentCapabilities(name);
    default:
      return std::nullopt;
  }
}

bool MibParser::registerDefinition(std::string name, std::vector<MibObject> records) {
  if (records.empty()) return true;
  std::vector<MibObject> inner;
  MibObject& head = records.front();
  if (head.subid == -1) {
    std::vector<OidComponent>& entries = components_;
    const int n = readOidValue(&entries, kMaxOidComponents);
    // A value the reader rejected (or a lone component) drops only this definition.
    if (n < 2) return true;
    // The components before the last lead to the parent; those between the first and the
    // last become nodes of their own, so that no record is built from a missing text.
    std::optional<RegistrationPath> path = registrationPath(entries, startLine_);
    const OidComponent& last = entries[n - 1];
    if (!path || last.subid == -1) {
      diagnostics_->report(119);
      return false;
    }
    head.parent = std::move(path->parent);
    head.name = std::move(name);
    head.line = startLine_;
    head.subid = last.subid;
    trace_->registration(head.parent, head.subid, head.name);
    inner = std::move(path->nodes);
  }
  appendDefinitions(inner);
  appendDefinitions(records);
  spareRecords_ = std::move(records);
  return true;
}

void MibParser::appendDefinitions(std::vector<MibObject>& records) {
  std::vector<MibObject>& definitions = modules_->back().definitions;
  for (MibObject& record : records) {
    if (record.macroKind == kNumberedNode && !numberedNodes_.insert(record.name).second) continue;
    // An imported file's records serve its chains and lookups, which need names and
    // registrations alone: its texts are not kept for the rest of the run.
    if (mode_ == IMPORT_PASS) {
      record.description.reset();
      record.units.reset();
    }
    definitions.push_back(std::move(record));
  }
  records.clear();
}

bool MibParser::readImports() {
  const int notedLine = diagnostics_->line();
  // The module's own record of where its imported names come from, kept in both passes; an
  // EXPORTS clause names no source and adds nothing to it.
  const bool importing = token_ == IMPORTS;
  std::vector<std::string> clauseSymbols;
  for (int step = 0; !endsWith(text_, ';'); ++step) {
    if (step == kMaxImportSteps) {
      diagnostics_->setLine(notedLine);
      diagnostics_->report(112);
      return false;
    }
    next();
    if (token_ == FROM) {
      next();  // the module name comes in the same step
      const std::string source = withoutFinalPunctuation(text_);
      if (importing) {
        // The first FROM naming a symbol wins; a symbol's text is taken only when it is added.
        for (std::string& symbol : clauseSymbols) modules_->back().importedFrom.try_emplace(std::move(symbol), source);
      }
      clauseSymbols.clear();
      if (mode_ == MAIN_PASS) {
        imports_->push_back(ImportEntry{source, std::move(pendingSymbols_)});
        pendingSymbols_.clear();
      }
    } else if (token_ != IMPORTS) {
      clauseSymbols.push_back(withoutFinalPunctuation(text_));
      if (mode_ == MAIN_PASS) pendingSymbols_.push_back(clauseSymbols.back());
    }
  }
  return true;
}

void MibParser::fixTraps(MibModule* module) {
  std::vector<MibObject>& definitions = module->definitions;
  for (size_t i = 0; i < definitions.size(); ++i) {
    if (definitions[i].macroKind != TRAP_TYPE) continue;
    MibObject& trap = definitions[i];
    if (trap.parent == "snmp") {
      const bool generic = std::any_of(std::begin(kGenericTraps), std::end(kGenericTraps), [&](const GenericTrap& g) {
        return g.number == trap.subid && trap.name == g.name;
      });
      if (generic) {
        trap.parent = "snmpTraps";
        ++trap.subid;
        continue;
      }
    }
    auto sibling = std::find_if(definitions.begin(), definitions.end(), [&](const MibObject& d) {
      return &d != &trap && d.subid == 0 && d.parent == trap.parent;
    });
    if (sibling != definitions.end()) {
      trap.parent = sibling->name;
      continue;
    }
    // Traps hang below a node numbered 0 under their enterprise; make one where the module
    // has none, for this and every later trap of the enterprise.
    MibObject node(0);
    node.name = trap.parent + "_Brightdeck_v1traps_";
    node.parent = trap.parent;
    node.subid = 0;
    node.line = diagnostics_->line();
    trap.parent = node.name;
    definitions.insert(definitions.begin() + static_cast<std::ptrdiff_t>(i), std::move(node));
    ++i;
  }
}

bool MibParser::readTypeAssignment(const std::string& name, bool baseType) {
  MibObject record(LABEL);
  record.name = name;
  record.line = startLine_;
  next(TF_PARENS);
  bool read;
  if (token_ == TEXTUAL_CONVENTION) {
    next();
    if (token_ == DISPLAY_HINT) {
      dropQuotedText();
      next();
    }
    if (token_ != STATUS) {
      reportWithToken(139);
      return false;
    }
    next();  // the status value
    if (next() != DESCRIPTION) {
      reportWithToken(140);
      return false;
    }
    dropQuotedText();
    if (next() == REFERENCE) {
      dropQuotedText();
      next();
    }
    if (token_ != SYNTAX) {
      reportWithToken(141);
      return false;
    }
    read = parseSyntax(&record, false);
  } else {
    // A tag ("[APPLICATION 1] IMPLICIT") tells how values are encoded; the type after it
    // is what the definition means.
    if (startsWith(text_, '[') && !skipTag()) return false;
    if (token_ == LABEL && text_ == "CHOICE") return skipChoice(name);
    read = parseSyntax(baseType ? nullptr : &record, true);
  }
  if (!read) return false;
  if (baseType) {
    // The base types are known by their keywords; a table entry would never be looked up.
    trace_->skippedType(name);
    return true;
  }

  if (record.syntaxKind != SEQUENCE && record.syntaxKind != OF) return addType(std::move(record));
  // A row or table type belongs to the definition it follows.
  std::vector<MibObject>& definitions = modules_->back().definitions;
  if (!definitions.empty()) definitions.back().attachedType = std::make_shared<MibObject>(std::move(record));
  return true;
}

bool MibParser::addType(MibObject&& record) {
  const TypeDefinition* known = findType(*types_, record.name);
  if (known == nullptr) {
    types_->push_back(TypeDefinition{std::move(record.name), record.syntaxKind, std::move(record.enumerations),
                                     std::move(record.syntaxText), std::move(record.restriction)});
    return true;
  }
  // The same type defined again (in another module of the file, say) is no conflict.
  if (known->syntaxKind == record.syntaxKind && known->enumerations == record.enumerations &&
      known->syntaxText == record.syntaxText) {
    return true;
  }
  diagnostics_->report(203, {record.name});
  return false;
}

bool MibParser::parseSyntax(MibObject* record, bool startWithCurrent) {
  if (!startWithCurrent) next(TF_PARENS);
  const TokenKind kind = token_;
  const std::string keyword = text_;
  if (record != nullptr) record->syntaxKind = kind;
  std::vector<NamedNumber> scratch;
  std::vector<NamedNumber>* enumerations = record != nullptr ? &record->enumerations : &scratch;

  if (kind == LABEL) {
    if (record != nullptr) record->syntaxText = keyword;
    trace_->typeNameSyntax(keyword);
    const TypeDefinition* type = findType(*types_, keyword);
    const bool restricted = readRestriction(record).has_value();
    if (type != nullptr) {
      if (record != nullptr) {
        record->syntaxKind = type->syntaxKind;
        record->enumerations = type->enumerations;
        if (!restricted) record->restriction = type->restriction;
      }
    } else if (record != nullptr && record->macroKind == LABEL) {
      // A type assignment may only build on a type defined before it.
      diagnostics_->report(201, {keyword});
      return false;
    }
    return readNamedNumbersOfType(record, type != nullptr ? type->syntaxKind : LABEL);
  }
  if (isPlainSyntax(kind)) {
    trace_->plainSyntax(keyword, readRestriction(record));
    return !isNamedTypeKeyword(kind) || readNamedNumbersOfType(record, kind);
  }
  switch (kind) {
    case INTEGER: {
      trace_->integerSyntaxStart(keyword, readRestriction(record));
      bool ok = true;
      if (text_ == "{") {
        trace_->integerNamesStart();
        ok = readEnumeration(enumerations, true) != END_OF_FILE;
        if (ok) trace_->integerNamesEnd();
      }
      trace_->integerSyntaxEnd();
      return ok;
    }
    case SEQUENCE: {
      std::optional<std::vector<std::string>> members = readList(TF_COMMA, SEQUENCE_LIST);
      if (token_ == END_OF_FILE) {
        // The list reader reports what it rejects, but not the end of the file (an empty
        // token text).
        if (text_.empty()) diagnostics_->report(118);
        return false;
      }
      if (members) {
        if (record != nullptr) record->sequenceMembers = std::move(*members);
        return true;
      }
      if (token_ != OF) {
        reportWithToken(200);
        return false;
      }
      next();
      const std::string text = "SEQUENCE OF " + text_;
      if (record != nullptr) {
        record->syntaxText = text;
        record->syntaxKind = OF;
      }
      trace_->sequenceOfSyntax(text);
      next();
      return true;
    }
    case BITS:
      next();
      if (text_ == "{") return readEnumeration(enumerations, false) != END_OF_FILE;
      return true;
    default:
      reportWithToken(202);
      return false;
  }
}

bool MibParser::readNamedNumbersOfType(MibObject* record, int typeKind) {
  if (text_ != "{") return true;
  std::vector<NamedNumber> numbers;
  if (readEnumeration(&numbers, false) == END_OF_FILE) return false;
  // The numbers the object allows replace the type's own; the object is then written as
  // any enumeration is.
  if (record != nullptr) {
    record->enumerations = std::move(numbers);
    record->syntaxKind = typeKind == BITS ? BITS : INTEGER;
  }
  return true;
}

const std::optional<std::string>& MibParser::readRestriction(MibObject* record) {
  static const std::optional<std::string> kNone;
  next(TF_COMMA | TF_PARENS);
  if (!startsWith(text_, '(')) return kNone;
  // Collected in the parser's own text, whose room serves every restriction of the file.
  if (!restriction_) restriction_.emplace();
  std::string& collected = *restriction_;
  collected = text_;
  for (int depth = 1; depth > 0;) {
    if (next(TF_PARENS) == END_OF_FILE) break;
    if (token_ == PAREN) depth += text_ == "(" ? 1 : -1;
    collected += text_;
  }
  next(TF_COMMA);
  std::erase_if(collected, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  if (collected.empty()) return kNone;
  if (record != nullptr) record->restriction = collected;
  return restriction_;
}

std::optional<std::vector<std::string>> MibParser::readList(int flags, ListMode mode) {
  next();
  if (mode == DEFVAL_LIST) {
    if (!startsWith(text_, '{')) return std::nullopt;
    for (int depth = 1; depth > 0;) {
      if (next(TF_COMMA) == END_OF_FILE) break;
      if (startsWith(text_, '{')) ++depth;
      if (startsWith(text_, '}')) --depth;
    }
    next(flags);
    return std::vector<std::string>{""};
  }
  if (text_ != "{") return std::nullopt;

  std::vector<std::string> items;
  bool expectItem = true;
  bool afterImplied = false;
  next(TF_COMMA);
  for (;;) {
    if (token_ == BRACE || startsWith(text_, '}')) {
      if (expectItem && !items.empty()) reportWithToken(132);
      next(flags);
      if (items.empty()) return std::nullopt;
      return items;
    }
    if (token_ == END_OF_FILE) break;
    if (afterImplied) {
      diagnostics_->report(127);
      break;
    }
    if (startsWith(text_, '"')) {
      // A quoted item runs over blanks to its closing quote.
      std::string quoted = text_;
      bool tooLong = false;
      while (quoted.size() < 2 || !endsWith(quoted, '"')) {
        if (next() == END_OF_FILE) break;
        quoted += ' ';
        quoted += text_;
        if (quoted.size() > kMaxQuotedItem) {
          tooLong = true;
          break;
        }
      }
      if (tooLong) {
        reportWithToken(128);
        break;
      }
      if (token_ == END_OF_FILE) break;
      text_.assign(quoted, 1, quoted.size() - 2);
      token_ = LABEL;
    }
    if (!expectItem) {
      if (token_ == COMMA) {
        next(TF_COMMA);
      } else {
        reportWithToken(130);
      }
      expectItem = true;
      continue;
    }
    if (token_ == COMMA) {
      reportWithToken(131);
      next(TF_COMMA);
      continue;
    }
    std::string item = text_;
    if (item == "IMPLIED" || mode == SEQUENCE_LIST) {
      afterImplied = item == "IMPLIED";
      while (next(TF_COMMA) == COMMA) reportWithToken(131);
      item += ' ';
      item += text_;
      readRestriction(nullptr);  // a member's or index's restriction is not kept
    } else {
      next(TF_COMMA);
    }
    items.push_back(std::move(item));
    expectItem = false;
  }
  token_ = END_OF_FILE;
  return std::nullopt;
}

TokenKind MibParser::readEnumeration(std::vector<NamedNumber>* list, bool traceTokens) {
  auto readTraced = [&] {
    next();
    if (traceTokens) trace_->integerNameToken(text_);
  };
  readTraced();
  for (;;) {
    if (token_ == END_OF_FILE) {
      diagnostics_->report(210);
      return END_OF_FILE;
    }
    if (token_ == ACCESS) {
      reportWithToken(206);
      return END_OF_FILE;
    }
    if (text_ == "}") return next();

    std::string rest = text_;
    bool readNext = true;
    while (!rest.empty()) {
      if (rest.front() == ',') {
        rest.erase(0, 1);
        if (rest.empty()) {
          readTraced();
          readNext = false;
        }
        continue;
      }
      const size_t open = rest.find('(');
      const std::string name = rest.substr(0, open);
      if (open == std::string::npos) {
        if (next() != LABEL || !startsWith(text_, '(')) {
          reportWithToken(207);
          return END_OF_FILE;
        }
        rest = text_;
      } else {
        rest.erase(0, open);
      }
      size_t close = rest.find(')');
      std::string valueText = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
      if (close == std::string::npos) {
        // White space may stand on either side of the number: "( 0)", "(0 )", "( 0 )". The
        // words up to the ")" make the value, one blank between two, so "(1 2)" is no number.
        for (;;) {
          close = next() == LABEL ? text_.find(')') : std::string::npos;
          const size_t open = text_.find('(');
          if (token_ != LABEL || (open != std::string::npos && open < close)) {
            // Another named number (or the end of the list) before any ")".
            reportWithToken(209);
            return END_OF_FILE;
          }
          const std::string word = text_.substr(0, close);
          if (!word.empty()) valueText += (valueText.empty() ? "" : " ") + word;
          if (close != std::string::npos) break;
        }
        rest = text_.substr(close + 1);
      } else {
        rest.erase(0, close + 1);
      }
      std::int32_t value = 0;
      if (!parseNumber(valueText, &value)) {
        diagnostics_->report(208, {valueText});
        return END_OF_FILE;
      }
      list->push_back(NamedNumber{value, name});
    }
    if (readNext) next();
  }
}

bool MibParser::joinParenthesised(std::string* text) {
  while (text->find(')', text->find('(')) == std::string::npos) {
    if (next() != LABEL) {
      diagnostics_->report(198, {*text});
      return false;
    }
    *text += text_;
  }
  return true;
}

int MibParser::readOidValue(std::vector<OidComponent>* entries, int max) {
  entries->clear();
  if (next() != BRACE || text_ != "{") {
    reportWithToken(195);
    return 0;
  }
  // "}" may end the value once a number, or a component after the first, has been read.
  bool seenNumber = false;
  std::string joined;
  for (;;) {
    if (next() != LABEL) {
      if (!seenNumber) {
        reportWithToken(196);
        return 0;
      }
      if (text_ == "}") return static_cast<int>(entries->size());
      reportWithToken(197);
      return 0;
    }
    if (static_cast<int>(entries->size()) == max) {
      diagnostics_->report(199, {std::to_string(max)});
      return 0;
    }
    const bool first = entries->empty();
    // A parenthesised number may come in pieces and with blanks: "org(3)", "org (3)",
    // "org( 3 )" and "org ( 3 )" are one component, joined in a text of its own.
    const std::size_t open = text_.find('(');
    const bool parenthesised = open != std::string::npos;
    if (parenthesised) {
      joined = text_;
      if (!joinParenthesised(&joined)) return 0;
    }
    const std::string& text = parenthesised ? joined : text_;
    if (!first && text.front() == '(' && entries->back().label && entries->back().subid == -1) {
      entries->back().subid = leadingNumber(std::string_view(text).substr(1, text.find(')') - 1));
      continue;
    }
    OidComponent& component = entries->emplace_back();
    if (std::isdigit(static_cast<unsigned char>(text.front())) != 0) {
      component.subid = leadingNumber(text);
      seenNumber = true;
    } else {
      // open stands as in the token: the joined text starts with it.
      component.label.emplace(text, 0, open);
      if (open != std::string::npos) {
        component.subid = leadingNumber(std::string_view(text).substr(open + 1, text.find(')', open) - open - 1));
      }
      if (!first) seenNumber = true;
    }
  }
}

}  // namespace mibc
