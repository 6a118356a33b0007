#include "mibc/definition_finder.h"

#include <unordered_set>

namespace mibc {

const DefinitionFinder::NameIndex& DefinitionFinder::indexOf(const MibModule& module) {
  auto [it, added] = indexes_.try_emplace(&module);
  if (added) {
    it->second.reserve(module.definitions.size());
    for (std::size_t i = 0; i < module.definitions.size(); ++i) it->second[module.definitions[i].name].push_back(i);
  }
  return it->second;
}

DefinitionFinder::Found DefinitionFinder::find(const MibModule& module, const std::string& name, bool followImports) {
  // Modules whose imports were already followed for this name: meeting one again means the
  // imports go round in a circle (A takes x from B, B takes x from A) with no definition.
  std::unordered_set<const MibModule*> followed;
  for (const MibModule* current = &module; current != nullptr;) {
    const NameIndex& index = indexOf(*current);
    if (const auto records = index.find(name); records != index.end()) return {current, &records->second};
    if (!followImports || !followed.insert(current).second) break;
    const auto source = current->importedFrom.find(name);
    if (source == current->importedFrom.end()) break;
    current = importedModule(source->second);
  }
  return {};
}

}  // namespace mibc
