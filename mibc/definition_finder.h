// Where a name that a module uses is defined: in the module itself or, when the module
// imports the name, in the module it imports it from, and so on through that module's own
// imports.
//
// Registration chains and notification enterprises need the definitions of names that a
// module only imports; the modules behind those imports come from a ModuleLookup. A finder
// indexes each module it meets once; it keeps pointers to them, so it must not outlive the
// modules it was given. Not thread-safe.
#ifndef QV_MIBC_DEFINITION_FINDER_H_
#define QV_MIBC_DEFINITION_FINDER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mibc/mib_object.h"
#include "mibc/name_table.h"

namespace mibc {

// Returns the module a FROM clause names, read from its file, or null when it cannot be read.
using ModuleLookup = std::function<const MibModule*(const std::string& module)>;

class DefinitionFinder {
 public:
  // The records of one name in the module that defines it; module is null when none does.
  struct Found {
    const MibModule* module = nullptr;
    std::span<const std::size_t> records;  // indexes into module->definitions, in file order
  };

  // lookup may be empty: then only each module's own records are found.
  explicit DefinitionFinder(ModuleLookup lookup) : lookup_(std::move(lookup)) {}

  // Finds the records named name as module sees them: its own when it has any, else, with
  // followImports, those of the module it imports name from, followed as far as needed. An
  // import cycle or a module that cannot be read ends the search with nothing found.
  Found find(const MibModule& module, std::string_view name, bool followImports);

  // Finds the module an import names; null without a lookup or when it cannot be read.
  const MibModule* importedModule(const std::string& name) const { return lookup_ ? lookup_(name) : nullptr; }

 private:
  // A module's records by name, in a few arrays made at once: a module of a few hundred
  // records is indexed anew by every finder, so the index holds no list per name.
  struct NameIndex {
    explicit NameIndex(std::size_t records) : names(records) {}
    NameTable names;
    // The record indexes grouped by name (the names' places in order), each group in file
    // order; a place's group starts at starts[place] and ends at starts[place + 1].
    std::vector<std::size_t> records;
    std::vector<std::uint32_t> starts;
  };
  const NameIndex& indexOf(const MibModule& module);

  ModuleLookup lookup_;
  std::unordered_map<const MibModule*, NameIndex> indexes_;
};

}  // namespace mibc

#endif  // QV_MIBC_DEFINITION_FINDER_H_
