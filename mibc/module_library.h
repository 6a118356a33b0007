// The imported files of a run, each read at most once.
//
// An import pass and the lookups that follow an imported name into a further module (an
// import chain, a notification's enterprise) all need the modules of imported files; the
// library finds a module's file by the import file search, parses it on first use in the
// import pass mode, and keeps the result for the rest of the run. The parse prints nothing
// and writes no trace file: its messages and trace records are kept in memory, so that an
// import pass of that file shows them as if it had parsed the file itself, and a lookup
// into a file no import pass compiles stays quiet.
//
// Everything the library returns lives as long as the library. Not thread-safe.
#ifndef QV_MIBC_MODULE_LIBRARY_H_
#define QV_MIBC_MODULE_LIBRARY_H_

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
  std::string trace;                              // the parse's trace records
  bool unreadable = false;  // a read error ended the input before its end
  int lineReached = 0;      // the line the parse had reached when it ended
};

class ModuleLibrary {
 public:
  // Returns the file of module, parsed on first use; null when no file of the import file
  // search opens.
  const ParsedFile* load(const std::string& module);

  // Returns the module of that name from its file (the file's only module when none has
  // the name); null when no file opens, its parse failed, or it holds no such module.
  const MibModule* findModule(const std::string& module);

  // Returns the files read so far that a read error ended early, in the order read.
  std::vector<const ParsedFile*> unreadableFiles() const;

 private:
  // Parsed files by the name they were opened by: two module names may lead to one file.
  std::map<std::string, ParsedFile> files_;
  // The files in the order they were read.
  std::vector<const ParsedFile*> readOrder_;
  // Every module name asked for and its file, null when none opened.
  std::map<std::string, const ParsedFile*> byModule_;
};

}  // namespace mibc

#endif  // QV_MIBC_MODULE_LIBRARY_H_
