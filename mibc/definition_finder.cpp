#include "mibc/definition_finder.h"

#include <algorithm>

namespace mibc {

const DefinitionFinder::NameIndex& DefinitionFinder::indexOf(const MibModule& module) {
  const std::vector<MibObject>& definitions = module.definitions;
  auto [it, added] = indexes_.try_emplace(&module, definitions.size());
  NameIndex& index = it->second;
  if (!added) return index;
  // Each record's place, the size of each place's group, then the groups laid out one
  // after another.
  std::vector<std::uint32_t> placeOf(definitions.size());
  index.starts.assign(1, 0);
  for (std::size_t i = 0; i < definitions.size(); ++i) {
    const auto [place, isNew] = index.names.insert(definitions[i].name);
    if (isNew) index.starts.push_back(0);
    ++index.starts[place + 1];
    placeOf[i] = static_cast<std::uint32_t>(place);
  }
  for (std::size_t place = 1; place < index.starts.size(); ++place) index.starts[place] += index.starts[place - 1];
  std::vector<std::uint32_t> next(index.starts.begin(), index.starts.end() - 1);
  index.records.resize(definitions.size());
  for (std::size_t i = 0; i < definitions.size(); ++i) index.records[next[placeOf[i]]++] = i;
  return index;
}

DefinitionFinder::Found DefinitionFinder::find(const MibModule& module, std::string_view name, bool followImports) {
  // Modules whose imports were already followed for this name: meeting one again means the
  // imports go round in a circle (A takes x from B, B takes x from A) with no definition.
  // A chain of imports is short, so they are kept in a list.
  std::vector<const MibModule*> followed;
  std::string key;  // name as the imports are keyed, made when they are first followed
  for (const MibModule* current = &module; current != nullptr;) {
    const NameIndex& index = indexOf(*current);
    if (const std::size_t place = index.names.find(name); place != NameTable::kNone) {
      const std::uint32_t start = index.starts[place];
      return {current, std::span<const std::size_t>(index.records).subspan(start, index.starts[place + 1] - start)};
    }
    if (!followImports || std::find(followed.begin(), followed.end(), current) != followed.end()) break;
    followed.push_back(current);
    if (key.empty()) key = name;
    const auto source = current->importedFrom.find(key);
    if (source == current->importedFrom.end()) break;
    current = importedModule(source->second);
  }
  return {};
}

}  // namespace mibc
