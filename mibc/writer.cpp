#include "mibc/writer.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <set>
#include <string_view>
#include <utility>

#include "mibc/definition_finder.h"
#include "mibc/name_table.h"
#include "mibc/stream_text.h"

namespace mibc {
namespace {

// An absent text is written as "(null)", the way the server's reader has always seen it.
const char* textOf(const std::optional<std::string>& text) { return text ? text->c_str() : "(null)"; }

// The output goes to its stream as it is built. The pieces are written as printf's "%s"
// and "%d" would write them.
using Text = StreamText;

// A literal's length is known where it is written; a pointer's text is measured.
template <std::size_t N>
void piece(Text& out, const char (&literal)[N]) {
  out.append(std::string_view(literal, N - 1));
}
template <typename Char>
  requires std::same_as<Char, char>
void piece(Text& out, const Char* const& text) {
  out.append(std::string_view(text));
}
void piece(Text& out, std::string_view text) { out.append(text); }
void piece(Text& out, const std::string& text) { out.append(text.c_str()); }
void piece(Text& out, int number) { out.append(DecimalText(number)); }

template <typename... Pieces>
void add(Text& out, const Pieces&... pieces) {
  (piece(out, pieces), ...);
}

// The keywords of the textual conventions known by name, indexed by kind - MAC_ADDRESS.
constexpr std::string_view kConventionKeywords[] = {
    "MacAddress",      "TruthValue", "TestAndIncr", "AutonomousType", "InstancePointer",
    "VariablePointer", "RowPointer", "RowStatus",   "TimeStamp",      "TimeInterval",
    "DateAndTime",     "StorageType", "TDomain",    "TAddress",
};
static_assert(sizeof(kConventionKeywords) / sizeof(kConventionKeywords[0]) == TADDRESS - MAC_ADDRESS + 1);

// The parts of a syntax that decide its text; shared by definition records and named types.
struct SyntaxView {
  int kind;
  const std::vector<NamedNumber>& enumerations;
  const std::optional<std::string>& syntaxText;
  const std::optional<std::string>& restriction;
};

// Writes "<keyword> <restriction>\n", or "<keyword>\n" without a restriction.
void writeRestricted(std::string_view keyword, const std::optional<std::string>& restriction, Text& out) {
  if (restriction) {
    add(out, keyword, " ", *restriction, "\n");
  } else {
    add(out, keyword, "\n");
  }
}

// Writes "<keyword> {" and the named numbers one per line, each tab-indented.
void writeNamedNumbers(std::string_view keyword, const std::vector<NamedNumber>& numbers, Text& out) {
  add(out, keyword, " {\n");
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    add(out, i == 0 ? "\t" : ",\n\t", numbers[i].name, "(", static_cast<int>(numbers[i].value), ")");
  }
  add(out, "\n\t}\n");
}

// Writes an INTEGER-based syntax: its named numbers when it has any, else its restriction.
void writeInteger(const SyntaxView& syntax, Text& out) {
  if (syntax.enumerations.empty()) {
    writeRestricted("INTEGER", syntax.restriction, out);
  } else {
    writeNamedNumbers("INTEGER", syntax.enumerations, out);
  }
}

// The text of the kinds written the same whatever their restriction, or an empty one.
std::string_view fixedSyntaxText(int kind) {
  switch (kind) {
    case OBJECT_IDENTIFIER: return "OBJECT IDENTIFIER\n";
    case NETWORK_ADDRESS: return "NetworkAddress\n";
    case IP_ADDRESS: return "IpAddress\n";
    case COUNTER: return "Counter\n";
    case GAUGE: return "Gauge\n";
    case TIME_TICKS: return "TimeTicks\n";
    default: return {};
  }
}

// The keyword of the kinds written with their restriction, or an empty one.
std::string_view restrictedKeyword(int kind) {
  switch (kind) {
    case OCTET_STRING: return "OCTET STRING";
    case DISPLAY_STRING: return "DisplayString";
    case PHYS_ADDRESS: return "PhysAddress";
    default: return isKnownConvention(kind) ? kConventionKeywords[kind - MAC_ADDRESS] : std::string_view();
  }
}

// Writes the syntax kinds that object blocks and named types spell alike. Returns false,
// writing nothing, for a kind the two spell differently.
bool writeCommonSyntax(const SyntaxView& syntax, Text& out) {
  if (const std::string_view text = fixedSyntaxText(syntax.kind); !text.empty()) {
    add(out, text);
  } else if (const std::string_view keyword = restrictedKeyword(syntax.kind); !keyword.empty()) {
    writeRestricted(keyword, syntax.restriction, out);
  } else if (syntax.kind == INTEGER) {
    writeInteger(syntax, out);
  } else if (syntax.kind == OF) {
    add(out, textOf(syntax.syntaxText), "\n");
  } else if (syntax.kind == BITS) {
    // SMIv1 has no BITS; the reader takes them as an octet string.
    if (syntax.enumerations.empty()) {
      writeRestricted("OCTET STRING", syntax.restriction, out);
    } else {
      writeNamedNumbers("OCTET STRING", syntax.enumerations, out);
    }
  } else {
    return false;
  }
  return true;
}

// Writes the SYNTAX text of an object block.
void writeObjectSyntax(const MibObject& object, Text& out) {
  const SyntaxView syntax{object.syntaxKind, object.enumerations, object.syntaxText, object.restriction};
  if (writeCommonSyntax(syntax, out)) return;
  switch (object.syntaxKind) {
    case UNSIGNED32:
      writeInteger(syntax, out);
      break;
    case COUNTER64:
      add(out, "Counter\n");
      break;
    case OPAQUE:
      add(out, "Opaque\n");
      break;
    case SEQUENCE:
      add(out, "SEQUENCE {\n");
      for (std::size_t i = 0; i < object.sequenceMembers.size(); ++i) {
        add(out, i == 0 ? "\t" : ",\n\t", object.sequenceMembers[i]);
      }
      add(out, "\n\t}\n");
      break;
    default:  // a type name left as written, NULL and anything else: the text as read
      add(out, textOf(object.syntaxText), "\n");
      break;
  }
}

// The ACCESS text; SMIv1 knows four values.
std::string_view accessText(std::int32_t access) {
  switch (access) {
    case kAccessReadWrite:
      return "read-write\n";
    case kAccessWriteOnly:
      return "write-only\n";
    case kAccessNotAccessible:
      return "not-accessible\n";
    default:  // read-only, and the SMIv2 read-create and accessible-for-notify
      return "read-only\n";
  }
}

// The STATUS text; SMIv1 knows three values.
std::string_view statusText(int status) {
  switch (status) {
    case MANDATORY:  // also current
      return "mandatory\n";
    case OBSOLETE:
      return "obsolete\n";
    default:  // optional, and deprecated, which SMIv1 lacks
      return "optional\n";
  }
}

// Writes an OBJECT-TYPE with its clauses, and the member list of its row type.
void writeObjectBlock(const MibObject& object, Text& out) {
  add(out, object.name, " OBJECT-TYPE\n\tSYNTAX ");
  writeObjectSyntax(object, out);
  add(out, "\tACCESS ", accessText(object.access), "\tSTATUS ", statusText(object.status));
  add(out, "\tDESCRIPTION \"", textOf(object.description), "\"\n");
  // Only rows keep their type name as the syntax, so only they carry an index. The line
  // is written in full however long it grows; the item separator is " , " by tradition.
  if (object.syntaxKind == LABEL && !object.index.empty()) {
    add(out, "\tINDEX { ", object.index.front(), " ");
    for (std::size_t i = 1; i < object.index.size(); ++i) add(out, ", ", object.index[i]);
    add(out, " }\n\n");
  }
  add(out, "\t::= { ", object.parent, " ", static_cast<int>(object.subid), " }\n\n");
  // The row's member list, written under the object's own name.
  if (object.attachedType && !object.attachedType->sequenceMembers.empty()) {
    const std::vector<std::string>& members = object.attachedType->sequenceMembers;
    add(out, object.name, " ::=\n\tSEQUENCE {\n");
    for (std::size_t i = 0; i < members.size(); ++i) {
      add(out, i == 0 ? "\t\t" : ",\n\t\t", members[i]);
    }
    add(out, "\n\t\t}\n");
  }
}

// The enterprise of a notification written as a trap: the node above the notification,
// or, when the notification sits under a 0 node (the SMIv2 v1-compatible layout), the
// node above that one, so that the trap carries the enterprise and number a manager
// receives for the notification. The node above is looked for among the module's written
// records and then, when the module imports it, in the module it comes from (where the
// 0 node of an imported notification prefix is defined).
const std::string& notificationEnterprise(const MibObject& trap, const std::vector<const MibObject*>& order,
                                          const MibModule& module, DefinitionFinder* finder) {
  for (const MibObject* candidate : order) {
    if (candidate->name != trap.parent) continue;
    return candidate->subid == 0 ? candidate->parent : candidate->name;
  }
  const auto source = module.importedFrom.find(trap.parent);
  const MibModule* imported = source == module.importedFrom.end() ? nullptr : finder->importedModule(source->second);
  if (imported == nullptr) return trap.parent;
  const DefinitionFinder::Found found = finder->find(*imported, trap.parent, true);
  if (found.module == nullptr) return trap.parent;
  for (const std::size_t index : found.records) {
    const MibObject& candidate = found.module->definitions[index];
    if (candidate.subid < 0) continue;  // a type of that name registers nothing
    return candidate.subid == 0 ? candidate.parent : candidate.name;
  }
  return trap.parent;
}

// Writes a trap, or a notification in the SMIv1 trap form.
void writeTrapBlock(const MibObject& trap, const std::string& enterprise, Text& out) {
  add(out, trap.name, " TRAP-TYPE\n\tENTERPRISE ", enterprise, "\n");
  if (!trap.varbinds.empty()) {
    add(out, "\tVARIABLES { ", trap.varbinds.front());
    for (std::size_t i = 1; i < trap.varbinds.size(); ++i) add(out, ", ", trap.varbinds[i]);
    add(out, " }\n");
  }
  for (const std::string& annotation : trap.annotations) add(out, "\n\t--", annotation, "\n");
  add(out, "DESCRIPTION \"", textOf(trap.description), "\"\n\t::= ", static_cast<int>(trap.subid), "\n\n");
}

// Writes "<name> OBJECT IDENTIFIER ::= { <parent> <subid> }".
void writeOidDefinition(const MibObject& object, Text& out) {
  add(out, object.name, " OBJECT IDENTIFIER ::= { ", object.parent, " ", static_cast<int>(object.subid), " }\n");
}

// Whether records of kind are written in the node and object part of a module.
bool isNodeKind(int kind) {
  return kind == OBJECT_IDENTIFIER || kind == OBJECT_TYPE || kind == MODULE_IDENTITY || kind == OBJECT_IDENTITY ||
         kind == OBJECT_GROUP || kind == NOTIFICATION_GROUP || kind == kNumberedNode;
}

// Whether records of kind are written as traps, after the nodes and objects.
bool isTrapKind(int kind) { return kind == TRAP_TYPE || kind == NOTIFICATION_TYPE; }

// The records of a module to write, parents first: nodes and objects in file order, then
// the traps, each preceded by those of its not yet placed ancestors that the module
// defines. The parent of a record is the first written record of that name.
//
// Placing walks up the ancestors in a loop rather than by recursion, so that a deep
// registration tree cannot exhaust the stack. A parent already on the current walk means
// the registrations form a cycle; it is treated like a placed parent, so every record of
// the cycle is still placed exactly once.
std::vector<const MibObject*> outputOrder(const MibModule& module) {
  std::vector<const MibObject*> all;
  for (const MibObject& record : module.definitions) {
    if (isNodeKind(record.macroKind)) all.push_back(&record);
  }
  for (const MibObject& record : module.definitions) {
    if (isTrapKind(record.macroKind)) all.push_back(&record);
  }
  // The first record of each name, by the name's place.
  NameTable names(all.size());
  std::vector<std::size_t> firstByPlace;
  firstByPlace.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (names.insert(all[i]->name).second) firstByPlace.push_back(i);
  }

  std::vector<const MibObject*> order;
  order.reserve(all.size());
  std::vector<bool> placed(all.size()), onWalk(all.size());
  std::vector<std::size_t> walk;
  for (std::size_t start = 0; start < all.size(); ++start) {
    if (placed[start]) continue;
    walk.clear();
    for (std::size_t current = start;;) {
      walk.push_back(current);
      onWalk[current] = true;
      const std::size_t place = names.find(all[current]->parent);
      if (place == NameTable::kNone) break;
      const std::size_t parent = firstByPlace[place];
      if (placed[parent] || onWalk[parent]) break;
      current = parent;
    }
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
      order.push_back(all[*it]);
      placed[*it] = true;
      onWalk[*it] = false;
    }
  }
  return order;
}

// One object identifier definition of an import chain; the texts are those of the records
// or fixed nodes it comes from.
struct ChainElement {
  std::string_view name;
  std::string_view parent;
  std::int32_t subid;
};

// The nodes every module registers under without defining them. A chain ends at a root;
// a fixed node adds its definition and, when goesOn, continues with its parent and with
// whatever the module itself defines under the name.
struct FixedNode {
  std::string_view name;
  std::string_view parent;
  std::int32_t subid;
  bool goesOn;
};

constexpr std::string_view kRootNames[] = {"ccitt",     "iso",  "joint-iso-ccitt", "org",     "dod",        "internet",
                                      "directory", "mgmt", "experimental",    "private", "enterprises"};

constexpr FixedNode kFixedNodes[] = {
    {"mib-2", "mgmt", 1, false},         {"security", "internet", 5, false}, {"snmpV2", "internet", 6, false},
    {"transmission", "mib-2", 10, true}, {"snmpDomains", "snmpV2", 1, true}, {"snmpProxys", "snmpV2", 2, true},
    {"snmpModules", "snmpV2", 3, true},
};

// Builds the chain of definitions that lead to a name: the name's own definitions, then
// their parents', up to a root or a fixed node. A name that a module does not define but
// imports is followed into the module it comes from, and its parent is then looked for
// there, so a chain crosses as many modules as the registrations do.
//
// The extension walks with an explicit stack of names being extended, so its depth is
// bounded by memory, not by the call stack. A parent that is still being extended further
// down the stack, in the same module, closes a cycle; the walk stops there, having added
// each definition of the cycle once.
class ChainBuilder {
 public:
  ChainBuilder(const MibModule& module, DefinitionFinder* finder) : module_(module), finder_(finder) {}

  // Returns the chain for name, the name's definition first and the topmost ancestor last;
  // it holds its texts as long as name and the modules do, and until the next build.
  const std::vector<ChainElement>& build(const std::string& name) {
    chain_.clear();
    enter(module_, name);
    while (!stack_.empty()) {
      Frame& frame = stack_.back();
      if (frame.next == frame.records.size()) {
        stack_.pop_back();
        continue;
      }
      const MibModule& module = *frame.module;
      const MibObject& record = module.definitions[frame.records[frame.next++]];
      // A record without a registration (a type assignment) defines no identifier.
      if (record.subid < 0) continue;
      chain_.push_back({record.name, record.parent, record.subid});
      enter(module, record.parent);  // may push a frame; frame is not used after this
    }
    return chain_;
  }

 private:
  // A name being extended, in the module that defines it; the frames on the stack are the
  // names being extended.
  struct Frame {
    const MibModule* module;
    std::string_view name;
    std::span<const std::size_t> records;
    std::size_t next;
  };

  // Whether name is being extended in module. The stack is as deep as a chain is long.
  bool extending(const MibModule* module, std::string_view name) const {
    return std::any_of(stack_.begin(), stack_.end(),
                       [&](const Frame& frame) { return frame.module == module && frame.name == name; });
  }

  // Starts extending the chain by name as module sees it: adds a fixed node directly, and
  // schedules the definitions of the name, the module's own or those behind its import.
  // The fixed nodes are never looked for behind an import: their definitions are known.
  void enter(const MibModule& module, std::string_view name) {
    if (extending(&module, name)) return;
    for (const std::string_view root : kRootNames) {
      if (name == root) return;
    }
    bool followImports = true;
    for (const FixedNode& node : kFixedNodes) {
      if (name != node.name) continue;
      chain_.push_back({node.name, node.parent, node.subid});
      if (!node.goesOn) return;
      enter(module, node.parent);  // a fixed parent ends at once, so this nests one level only
      followImports = false;
      break;
    }
    const DefinitionFinder::Found found = finder_->find(module, name, followImports);
    if (found.module == nullptr || extending(found.module, name)) return;
    stack_.push_back({found.module, name, found.records, 0});
  }

  const MibModule& module_;
  DefinitionFinder* finder_;
  std::vector<ChainElement> chain_;
  std::vector<Frame> stack_;
};

// Adds name to names; false when it was there already.
bool insertName(std::set<std::string, std::less<>>* names, std::string_view name) {
  const auto at = names->lower_bound(name);
  if (at != names->end() && *at == name) return false;
  names->emplace_hint(at, name);
  return true;
}

}  // namespace

bool Writer::writeModules(const std::vector<MibModule>& modules, TypeTable* types, std::FILE* stream) {
  Text out(stream);
  DefinitionFinder finder(lookup_);
  for (const MibModule& module : modules) {
    lastModuleName_ = module.name;
    if (types != nullptr) addTypes(types, out);
    const std::vector<const MibObject*> order = outputOrder(module);
    // A numbered node is written among the module's definitions when the named node it hangs
    // below (through further numbered nodes) is one of them; below an imported or fixed node
    // it goes after the import chains, which define that node.
    // The local parents are the module's own names and the numbered nodes placed below them.
    NameTable ownNames(order.size());
    for (const MibObject* record : order) {
      if (record->macroKind != kNumberedNode) ownNames.insert(record->name);
    }
    NameTable localNodes;
    for (const MibObject* record : order) {
      const int line = static_cast<int>(record->line);
      switch (record->macroKind) {
        case kNumberedNode:
          if (ownNames.contains(record->name)) break;  // the module's own definition says it
          if (!ownNames.contains(record->parent) && !localNodes.contains(record->parent)) {
            deferNumberedNode(*record);
          } else if (writtenNumberedNodes_.insert(record->name).second) {
            localNodes.insert(record->name);
            add(out, "\n");
            writeOidDefinition(*record, out);
          } else {
            localNodes.insert(record->name);
          }
          break;
        case OBJECT_IDENTIFIER:
        case OBJECT_IDENTITY:
          if (!writtenNames_.insert(record->name).second) {
            std::fprintf(console_, "\nDuplicate object %s on line %d", record->name.c_str(), line);
            return false;
          }
          add(out, "\n");
          writeOidDefinition(*record, out);
          break;
        case MODULE_IDENTITY:
        case OBJECT_GROUP:
        case NOTIFICATION_GROUP:
          add(out, "\n");
          writeOidDefinition(*record, out);
          break;
        case OBJECT_TYPE:
          add(out, "\n");
          writeObjectBlock(*record, out);
          break;
        default:  // TRAP_TYPE and NOTIFICATION_TYPE, the only other kinds ordered
          if (!writtenNames_.insert(record->name).second) {
            std::fprintf(console_, "\nDuplicate trap object %s on line %d", record->name.c_str(), line);
            return false;
          }
          add(out, "\n");
          writeTrapBlock(*record,
                         record->macroKind == NOTIFICATION_TYPE ? notificationEnterprise(*record, order, module, &finder)
                                                                : record->enterprise,
                         out);
          break;
      }
    }
    add(out, "\nEND\n\n");
  }
  return true;
}

void Writer::writeTypes(TypeTable* table, std::FILE* stream) {
  Text out(stream);
  addTypes(table, out);
}

void Writer::addTypes(TypeTable* table, StreamText& out) {
  if (table == nullptr) return;
  for (const TypeDefinition& type : *table) {
    if (!writtenTypeNames_.insert(type.name).second) continue;
    add(out, "\n", type.name, " ::=\n\t");
    const SyntaxView syntax{type.syntaxKind, type.enumerations, type.syntaxText, type.restriction};
    // The reader knows no type built on Opaque, Counter64, Unsigned32, NULL and the like;
    // an octet string is the one base it accepts for all of them.
    if (!writeCommonSyntax(syntax, out)) add(out, "OCTET STRING\n");
  }
  table->clear();
}

void Writer::writeImportChains(const std::vector<MibModule>& modules, const ImportEntry& entry, std::FILE* stream) {
  Text out(stream);
  DefinitionFinder finder(lookup_);
  for (const MibModule& module : modules) {
    ChainBuilder builder(module, &finder);
    // Each symbol gets a chain of its own: the chains of the symbols before it were all
    // written, so carrying them along would add nothing.
    for (const std::string& symbol : entry.symbols) {
      const std::vector<ChainElement>& chain = builder.build(symbol);
      // Topmost ancestor first, so that every definition follows its parent's.
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!insertName(&writtenChainNames_, it->name)) continue;
        add(out, "\n", it->name, " OBJECT IDENTIFIER ::= { ", it->parent, " ", static_cast<int>(it->subid), " }");
      }
    }
  }
}

void Writer::deferNumberedNode(const MibObject& node) {
  if (!deferredNames_.insert(node.name).second) return;
  deferredNodes_.push_back({node.name, node.parent, node.subid});
}

void Writer::writeDeferredNodes(std::FILE* stream) {
  Text out(stream);
  for (const DeferredNode& node : deferredNodes_) {
    if (!writtenChainNames_.insert(node.name).second) continue;
    add(out, "\n", node.name, " OBJECT IDENTIFIER ::= { ", node.parent, " ", static_cast<int>(node.subid), " }");
  }
  deferredNodes_.clear();
}

void Writer::writeFixedChains(const ImportEntry& entry, std::FILE* out) {
  // The fixed nodes are known without any module, so a module without records extends a
  // chain by them alone.
  MibModule none;
  none.name = entry.module;
  writeImportChains({none}, entry, out);
}

}  // namespace mibc
