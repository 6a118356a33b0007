// What the parser builds from a MIB file and the writer turns into SMIv1 text: modules with
// their definition records, the file's named types, and the run's list of imports.
#ifndef QV_MIBC_MIB_OBJECT_H_
#define QV_MIBC_MIB_OBJECT_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mibc/token_kind.h"

namespace mibc {

// One item of a named-number list: up(1) is {1, "up"}.
struct NamedNumber {
  std::int32_t value = 0;
  std::string name;
  bool operator==(const NamedNumber&) const = default;
};

// The values of MibObject::access.
inline constexpr std::int32_t kAccessNone = -1;
inline constexpr std::int32_t kAccessReadOnly = 0;
inline constexpr std::int32_t kAccessReadWrite = 1;
inline constexpr std::int32_t kAccessWriteOnly = 2;
inline constexpr std::int32_t kAccessNotAccessible = 3;
inline constexpr std::int32_t kAccessReadCreate = 4;
inline constexpr std::int32_t kAccessForNotify = 5;

// The macroKind of a node that a registration value gives on its way ({ transmission 94 2 }
// gives the node 94 below transmission, { iso org(3) 5 } the node org). A node given by its
// number alone is named by numberedNodeName (registration_path.h). Each is written once
// however many registrations lead through it, and not at all when the module defines the
// name itself.
inline constexpr int kNumberedNode = 200;

// One definition, or one registration component a definition introduces.
struct MibObject {
  std::string name;
  std::int32_t subid = -1;  // last component of the registration; -1: not set
  std::string parent;       // parent node; for a TRAP-TYPE the enterprise
  // The TokenKind of the macro keyword (OBJECT_TYPE, OBJECT_IDENTIFIER, TRAP_TYPE ...); LABEL
  // for a type assignment; 0 for a trap node; kNumberedNode for an inner component of a
  // registration value.
  int macroKind = 0;
  int syntaxKind = 0;  // kind of the SYNTAX type; OF (15) for SEQUENCE OF
  std::optional<std::string> syntaxText;  // type name as written; "SEQUENCE OF <entry>"
  std::vector<NamedNumber> enumerations;
  std::optional<std::string> restriction;  // without white space: (SIZE(0..255))
  std::int32_t access = kAccessNone;
  int status = 0;  // MANDATORY (also current), OPTIONAL, OBSOLETE or DEPRECATED
  std::optional<std::string> description;
  std::optional<std::string> units;
  std::vector<std::string> index;
  std::vector<std::string> varbinds;     // trap VARIABLES, notification OBJECTS, AUGMENTS item
  std::vector<std::string> annotations;  // "#..." comment lines of traps and notifications
  std::vector<std::string> sequenceMembers;  // "name type" of a SEQUENCE { ... } type
  std::string enterprise;                    // ENTERPRISE of a TRAP-TYPE as written
  std::shared_ptr<MibObject> attachedType;   // a SEQUENCE (OF) type assigned after this record
  std::int32_t line = 0;                     // start line of the definition

  MibObject() = default;
  explicit MibObject(int kind) : macroKind(kind) {}
};

struct MibModule {
  std::string name;
  std::vector<MibObject> definitions;  // in file order
  // Each name of the module's IMPORTS and the module it comes from (the first FROM naming
  // it wins). Kept in every pass: a chain or a notification's enterprise follows an imported
  // name into the module that defines it.
  std::map<std::string, std::string> importedFrom{};
};

// A named type of a type assignment or textual convention.
struct TypeDefinition {
  std::string name;
  int syntaxKind = 0;
  std::vector<NamedNumber> enumerations;
  std::optional<std::string> syntaxText;
  std::optional<std::string> restriction;
};

// The named types of a file, in the order defined.
using TypeTable = std::vector<TypeDefinition>;

// Returns the named type called name, or null.
const TypeDefinition* findType(const TypeTable& table, const std::string& name);

// One FROM clause of the main file: the module and the symbols imported from it.
struct ImportEntry {
  std::string module;
  std::vector<std::string> symbols;
};

// The main file's FROM clauses in the order met; a module named twice is listed twice.
using ImportList = std::vector<ImportEntry>;

}  // namespace mibc

#endif  // QV_MIBC_MIB_OBJECT_H_
