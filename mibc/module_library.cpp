#include "mibc/module_library.h"

#include <cstdio>
#include <optional>

#include "mibc/diagnostics.h"
#include "mibc/mib_compiler.h"
#include "mibc/parser.h"
#include "mibc/tokenizer.h"
#include "mibc/trace_records.h"
#include "platform/file_system.h"

namespace mibc {
namespace {

// Parses the open file input in the import pass mode into *parsed, keeping its reports as
// text; its trace records go to traceFile, or are kept when there is none.
void parseQuietly(std::FILE* input, std::FILE* traceFile, ParsedFile* parsed) {
  Diagnostics diagnostics(&parsed->messages);
  Tokenizer tokenizer(input, &diagnostics);
  parsed->traceKept = traceFile == nullptr;
  std::optional<TraceRecords> records;
  if (parsed->traceKept) {
    records.emplace(&parsed->trace);
  } else {
    records.emplace(traceFile);
  }
  // The file's own FROM clauses land in its modules; the run's import list is not touched.
  ImportList ownImports;
  MibParser parser(&tokenizer, &diagnostics, &*records, &parsed->types, &ownImports, IMPORT_PASS);
  parsed->modules = parser.parse();
  parsed->lineReached = diagnostics.line();
  if (std::ferror(input) != 0) {
    // What the parse made of a file cut short is not the module; a lookup finds nothing.
    parsed->unreadable = true;
    parsed->modules.reset();
  }
}

}  // namespace

const ParsedFile* ModuleLibrary::load(const std::string& module) {
  bool parsedNow = false;
  return find(module, nullptr, &parsedNow);
}

const ParsedFile* ModuleLibrary::loadTraced(const std::string& module, std::FILE* traceFile) {
  bool parsedNow = false;
  const ParsedFile* file = find(module, traceFile, &parsedNow);
  if (file == nullptr || parsedNow || traceFile == nullptr) return file;
  if (file->traceKept) {
    std::fwrite(file->trace.data(), 1, file->trace.size(), traceFile);
  } else if (UniqueFile input = openCompilerFile(file->fileName, "r"); input) {
    ParsedFile again;
    parseQuietly(input.get(), traceFile, &again);
  }
  return file;
}

const ParsedFile* ModuleLibrary::find(const std::string& module, std::FILE* traceFile, bool* parsedNow) {
  *parsedNow = false;
  if (const auto known = byModule_.find(module); known != byModule_.end()) return known->second;
  const ParsedFile* result = nullptr;
  for (const std::string& candidate : importFileCandidates(module)) {
    if (const auto parsed = files_.find(candidate); parsed != files_.end()) {
      result = &parsed->second;
      break;
    }
    // A directory of that name is no module file (it may even open for reading and then
    // give no byte): the search goes on as when the name cannot be opened.
    if (platform::isDirectory(candidate)) continue;
    UniqueFile input = openCompilerFile(candidate, "r");
    if (!input) continue;
    ParsedFile& parsed = files_[candidate];
    parsed.fileName = candidate;
    parseQuietly(input.get(), traceFile, &parsed);
    *parsedNow = true;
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
