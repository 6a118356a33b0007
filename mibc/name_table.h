// Names looked up by their text: each name added gets the next place, 0, 1, 2 ...
//
// The writer and the definition finder look up the names of a module's records several
// hundred at a time, in tables made for one use. This one keeps views of the names (their
// texts must outlive it) in one open-addressing array, without a node per name.
#ifndef QV_MIBC_NAME_TABLE_H_
#define QV_MIBC_NAME_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace mibc {

class NameTable {
 public:
  // The place find gives for a name not in the table.
  static constexpr std::size_t kNone = SIZE_MAX;

  // Room for expected names before the table grows.
  explicit NameTable(std::size_t expected = 0);

  // The place of name, or kNone.
  std::size_t find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name) != kNone; }

  // The place of name, added at the next place when it is not there yet; second tells
  // whether it was added.
  std::pair<std::size_t, bool> insert(std::string_view name);

  // The number of names.
  std::size_t size() const { return names_.size(); }

 private:
  // The slot that holds name, or the free one where it would go.
  std::size_t slotOf(std::string_view name) const;

  std::vector<std::string_view> names_;  // by place
  std::vector<std::uint32_t> slots_;     // 1 + a place; 0 for a free slot
};

}  // namespace mibc

#endif  // QV_MIBC_NAME_TABLE_H_
