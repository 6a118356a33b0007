// The compiled output: the main file's modules regenerated in SMIv1 notation, the named
// types, and the object identifier definitions leading to each imported symbol.
//
// A Writer carries the run-wide memory of what was written (WrittenNames,
// WrittenTypeNames, WrittenChainNames and the last module's name), so that nothing is
// written twice in a run; one Writer serves the main pass and every import pass.
#ifndef QV_MIBC_WRITER_H_
#define QV_MIBC_WRITER_H_

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mibc/definition_finder.h"
#include "mibc/mib_object.h"
#include "mibc/stream_text.h"

namespace mibc {

class Writer {
 public:
  // Duplicate texts go to console.
  explicit Writer(std::FILE* console = stdout) : console_(console) {}

  // Regenerates the main file's modules into out: the file's named types first, then each
  // module's definitions parents first. Returns false after a duplicate (its text is printed).
  bool writeModules(const std::vector<MibModule>& modules, TypeTable* types, std::FILE* out);

  // Writes the named types of table not yet written, and empties the table.
  void writeTypes(TypeTable* table, std::FILE* out);

  // Writes, for each module and each symbol of entry, the symbol's object identifier chain
  // (the missing ancestors top-down, then the symbol), through the modules the lookup gives
  // where an ancestor is imported.
  void writeImportChains(const std::vector<MibModule>& modules, const ImportEntry& entry, std::FILE* out);

  // Writes the definitions of the fixed nodes among entry's symbols (mib-2, snmpModules ...),
  // for an imported file whose modules were lost to an error: they need no module, and the
  // main file's registrations under them would otherwise name an undefined parent.
  void writeFixedChains(const ImportEntry& entry, std::FILE* out);

  // Gives the writer the modules behind the FROM clauses: chains then follow a name that a
  // module imports into the module it comes from, and a notification under an imported
  // node gets its enterprise from there. Without a lookup only each module's own records
  // are used.
  void setModuleLookup(ModuleLookup lookup) { lookup_ = std::move(lookup); }

  // Writes the numbered nodes that the main file's definitions hang below but that lie
  // below a node the main file imports (or a fixed one): they follow the import chains,
  // which define that node, and come before the main file's definitions. Each is written
  // once, and not when a chain has written it already.
  void writeDeferredNodes(std::FILE* out);

  // The name of the last module written by writeModules (empty before).
  const std::string& lastModuleName() const { return lastModuleName_; }

 private:
  // writeTypes into a text on its way to a stream.
  void addTypes(TypeTable* table, StreamText& out);

  std::FILE* console_;
  ModuleLookup lookup_;
  std::string lastModuleName_;
  std::set<std::string> writtenNames_;
  std::set<std::string> writtenTypeNames_;
  std::set<std::string, std::less<>> writtenChainNames_;

  // A numbered node of the main file kept for writeDeferredNodes.
  struct DeferredNode {
    std::string name;
    std::string parent;
    std::int32_t subid;
  };
  void deferNumberedNode(const MibObject& node);
  std::vector<DeferredNode> deferredNodes_;
  std::set<std::string> deferredNames_;
  std::set<std::string> writtenNumberedNodes_;
};

}  // namespace mibc

#endif  // QV_MIBC_WRITER_H_
