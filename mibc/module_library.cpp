#include "mibc/module_library.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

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
  parsed->lineReached = diagnostics.line();
  if (std::ferror(input) != 0) {
    // What the parse made of a file cut short is not the module; a lookup finds nothing.
    parsed->unreadable = true;
    parsed->modules.reset();
  }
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
    // A directory of that name is no module file (it may even open for reading and then
    // give no byte): the search goes on as when the name cannot be opened.
    std::error_code ec;
    if (std::filesystem::is_directory(candidate, ec)) continue;
    UniqueFile input(std::fopen(candidate.c_str(), "r"));
    if (!input) continue;
    ParsedFile& parsed = files_[candidate];
    parsed.fileName = candidate;
    parseQuietly(input.get(), &parsed);
    readOrder_.push_back(&parsed);
    result = &parsed;
    break;
  }
  byModule_.emplace(module, result);
  return result;
}

std::vector<const ParsedFile*> ModuleLibrary::unreadableFiles() const {
  std::vector<const ParsedFile*> unreadable;
  for (const ParsedFile* file : readOrder_) {
    if (file->unreadable) unreadable.push_back(file);
  }
  return unreadable;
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
