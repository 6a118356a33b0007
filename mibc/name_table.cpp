#include "mibc/name_table.h"

#include <cstring>

namespace mibc {
namespace {

// A hash of name, eight bytes at a time: names are short, and a general-purpose hash costs
// more than the probe it leads to.
std::size_t hashOf(std::string_view name) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
  std::uint64_t hash = name.size() * kMultiplier;
  std::size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + i, 8);
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  }
  std::uint64_t tail = 0;
  if (i < name.size()) std::memcpy(&tail, name.data() + i, name.size() - i);
  hash = (hash ^ tail) * kMultiplier;
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}

// The slots for that many names: at most half of them taken, so that a probe soon meets a
// free one.
std::size_t slotsFor(std::size_t names) {
  std::size_t slots = 16;
  while (slots < 2 * names) slots *= 2;
  return slots;
}

}  // namespace

NameTable::NameTable(std::size_t expected) : slots_(slotsFor(expected)) { names_.reserve(expected); }

std::size_t NameTable::slotOf(std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hashOf(name) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t entry = slots_[slot];
    if (entry == 0 || names_[entry - 1] == name) return slot;
  }
}

std::size_t NameTable::find(std::string_view name) const {
  const std::uint32_t entry = slots_[slotOf(name)];
  return entry == 0 ? kNone : entry - 1;
}

std::pair<std::size_t, bool> NameTable::insert(std::string_view name) {
  std::size_t slot = slotOf(name);
  if (slots_[slot] != 0) return {slots_[slot] - 1, false};
  if (2 * (names_.size() + 1) > slots_.size()) {
    // Laid out again in twice the slots.
    slots_.assign(2 * slots_.size(), 0);
    for (std::size_t place = 0; place < names_.size(); ++place) {
      slots_[slotOf(names_[place])] = static_cast<std::uint32_t>(place + 1);
    }
    slot = slotOf(name);
  }
  names_.push_back(name);
  slots_[slot] = static_cast<std::uint32_t>(names_.size());
  return {names_.size() - 1, true};
}

}  // namespace mibc
