// The imported files of a run, each read at most once.
//
// An import pass and the lookups that follow an imported name into a further module (an
// import chain, a notification's enterprise) all need the modules of imported files; the
// library finds a module's file by the import file search, parses it on first use in the
// import pass mode, and keeps the result for the rest of the run. The parse prints nothing:
// its messages are kept in memory, so that an import pass of that file shows them as if it
// had parsed the file itself, and a lookup into a file no import pass compiles stays quiet.
// Its trace records go to the trace file of the import pass that has the file read, or are
// kept in memory for the pass that comes later; a further pass of a file whose records went
// to another pass's trace file has them made again by a parse of its own (a file named by
// two FROM clauses, or by two module names).
//
// Everything the library returns lives as long as the library. Not thread-safe.
#ifndef QV_MIBC_MODULE_LIBRARY_H_
#define QV_MIBC_MODULE_LIBRARY_H_

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mibc/mib_object.h"

namespace mibc {

// One imported file as its parse left it.
struct ParsedFile {
  std::string fileName;                           // the name it was opened by
  std::optional<std::vector<MibModule>> modules;  // none after a failed parse
  TypeTable types;                                // the named types read, also before an error
  std::string messages;                           // the console text of the parse's reports
  std::string trace;                              // the parse's trace records, when kept
  bool traceKept = true;  // false: the records went to the trace file of the pass that read it
  bool unreadable = false;  // a read error ended the input before its end
  int lineReached = 0;      // the line the parse had reached when it ended
};

class ModuleLibrary {
 public:
  // Returns the file of module, parsed on first use (its trace records kept); null when no
  // file of the import file search opens.
  const ParsedFile* load(const std::string& module);

  // load for an import pass: the file's trace records go to traceFile (not owned; null:
  // nowhere), as a parse made now writes them, or else those of the earlier parse: kept, or
  // made again when they went to another pass's trace file.
  const ParsedFile* loadTraced(const std::string& module, std::FILE* traceFile);

  // Returns the module of that name from its file (the file's only module when none has
  // the name); null when no file opens, its parse failed, or it holds no such module.
  const MibModule* findModule(const std::string& module);

  // Returns the files read so far that a read error ended early, in the order read.
  std::vector<const ParsedFile*> unreadableFiles() const;

 private:
  // load, with the trace records of a parse made now going to traceFile when there is one;
  // *parsedNow tells whether the file was parsed by this call.
  const ParsedFile* find(const std::string& module, std::FILE* traceFile, bool* parsedNow);

  // Parsed files by the name they were opened by: two module names may lead to one file.
  std::map<std::string, ParsedFile> files_;
  // The files in the order they were read.
  std::vector<const ParsedFile*> readOrder_;
  // Every module name asked for and its file, null when none opened.
  std::map<std::string, const ParsedFile*> byModule_;
};

}  // namespace mibc

#endif  // QV_MIBC_MODULE_LIBRARY_H_
