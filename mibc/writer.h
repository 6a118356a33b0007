// The compiled output: the main file's modules regenerated in SMIv1 notation, the named
// types, and the object identifier definitions leading to each imported symbol.
//
// A Writer carries the run-wide memory of what was written (WrittenNames,
// WrittenTypeNames, WrittenChainNames and the last module's name), so that nothing is
// written twice in a run; one Writer serves the main pass and every import pass.
#ifndef QV_MIBC_WRITER_H_
#define QV_MIBC_WRITER_H_

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "mibc/mib_object.h"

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
  // (the missing ancestors top-down, then the symbol).
  void writeImportChains(const std::vector<MibModule>& modules, const ImportEntry& entry, std::FILE* out);

  // The name of the last module written by writeModules (empty before).
  const std::string& lastModuleName() const { return lastModuleName_; }

 private:
  std::FILE* console_;
  std::string lastModuleName_;
  std::set<std::string> writtenNames_;
  std::set<std::string> writtenTypeNames_;
  std::set<std::string> writtenChainNames_;
};

}  // namespace mibc

#endif  // QV_MIBC_WRITER_H_
