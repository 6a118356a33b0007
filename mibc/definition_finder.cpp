#include "mibc/definition_finder.h"

#include <algorithm>
#include <functional>

namespace mibc {

std::size_t DefinitionFinder::slotOf(const MibModule& module, const NameIndex& index, std::string_view name) {
  const std::size_t mask = index.slots.size() - 1;
  for (std::size_t slot = std::hash<std::string_view>{}(name) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t entry = index.slots[slot];
    if (entry == 0 || module.definitions[index.groups[entry - 1].first].name == name) return slot;
  }
}

const DefinitionFinder::NameIndex& DefinitionFinder::indexOf(const MibModule& module) {
  auto [it, added] = indexes_.try_emplace(&module);
  NameIndex& index = it->second;
  if (!added) return index;
  const std::vector<MibObject>& definitions = module.definitions;
  // At most half the slots taken, so that a probe ends soon at a free one.
  std::size_t slots = 8;
  while (slots < 2 * definitions.size()) slots *= 2;
  index.slots.assign(slots, 0);
  // Each record's group, then the groups laid out one after another.
  std::vector<std::uint32_t> groupOf(definitions.size());
  for (std::size_t i = 0; i < definitions.size(); ++i) {
    std::uint32_t& entry = index.slots[slotOf(module, index, definitions[i].name)];
    if (entry == 0) {
      index.groups.push_back({static_cast<std::uint32_t>(i), 0, 0});
      entry = static_cast<std::uint32_t>(index.groups.size());
    }
    groupOf[i] = entry - 1;
    ++index.groups[entry - 1].size;
  }
  std::uint32_t start = 0;
  for (NameIndex::Group& group : index.groups) {
    group.start = start;
    start += group.size;
    group.size = 0;  // counted again as the records are placed
  }
  index.records.resize(definitions.size());
  for (std::size_t i = 0; i < definitions.size(); ++i) {
    NameIndex::Group& group = index.groups[groupOf[i]];
    index.records[group.start + group.size++] = i;
  }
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
    if (const std::uint32_t entry = index.slots[slotOf(*current, index, name)]; entry != 0) {
      const NameIndex::Group& group = index.groups[entry - 1];
      return {current, std::span<const std::size_t>(index.records).subspan(group.start, group.size)};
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
