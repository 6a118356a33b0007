#include "mibc/module_library.h"

#include <cstdio>

#include "mibc/diagnostics.h"
#include "mibc/mib_compiler.h"
#include "mibc/parser.h"
#include "mibc/tokenizer.h"
#include "mibc/trace_records.h"
#include "platform/temporary_file.h"

namespace mibc {
namespace {

// Returns everything written to file and closes it; empty for no file.
std::string takeText(UniqueFile file) {
  std::string text;
  if (!file) return text;
  std::fflush(file.get());
  std::rewind(file.get());
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, file.get())) > 0;) text.append(block, n);
  return text;
}

// Parses the open file input in the import pass mode, keeping its reports and trace records
// as text. Without a temporary file to hold them they are dropped, the parse is the same.
void parseQuietly(std::FILE* input, ParsedFile* parsed) {
  UniqueFile messages(platform::openTemporaryFile());
  UniqueFile trace(platform::openTemporaryFile());
  Diagnostics diagnostics(messages.get());
  TraceRecords records(trace.get());
  Tokenizer tokenizer(input, &diagnostics);
  // The file's own FROM clauses land in its modules; the run's import list is not touched.
  ImportList ownImports;
  MibParser parser(&tokenizer, &diagnostics, &records, &parsed->types, &ownImports, IMPORT_PASS);
  parsed->modules = parser.parse();
  parsed->messages = takeText(std::move(messages));
  parsed->trace = takeText(std::move(trace));
}

}  // namespace

const ParsedFile* ModuleLibrary::load(const std::string& module) {
  if (const auto known = byModule_.find(module); known != byModule_.end()) return known->second;
  const ParsedFile* result = nullptr;
  for (const std::string& candidate : importFileCandidates(module)) {
    if (const auto parsed = files_.find(candidate); parsed != files_.end()) {
      result = &parsed->second;
      break;
    }
    UniqueFile input(std::fopen(candidate.c_str(), "r"));
    if (!input) continue;
    ParsedFile& parsed = files_[candidate];
    parsed.fileName = candidate;
    parseQuietly(input.get(), &parsed);
    result = &parsed;
    break;
  }
  byModule_.emplace(module, result);
  return result;
}

const MibModule* ModuleLibrary::findModule(const std::string& module) {
  const ParsedFile* file = load(module);
  if (file == nullptr || !file->modules) return nullptr;
  for (const MibModule& candidate : *file->modules) {
    if (candidate.name == module) return &candidate;
  }
  return file->modules->size() == 1 ? &file->modules->front() : nullptr;
}

}  // namespace mibc
