// The compiler instance: one MibCompiler compiles exactly one MIB file.
//
// The main file of a run is compiled in MAIN_PASS: its modules are parsed and regenerated in
// SMIv1 notation into the run's intermediate file (<base>.int), and its FROM clauses fill the
// run's import list. Each module named there is then compiled by a fresh instance in
// IMPORT_PASS: its file is searched for, parsed, and its named types and the object
// identifier chains of the imported symbols go to the run's imports file. Every instance
// writes a trace file (<name>.dbg) while it parses.
//
// State that lives for the whole run (the import list and the Writer with its memory of what
// was written) is owned by the caller and shared by all instances; the line counter, the
// named types and the files are the instance's own. All console text goes to one stream.
//
// Lifecycle: construct, initialise, then exactly one compile (MAIN_PASS) or compileImport
// (IMPORT_PASS). The destructor closes whatever is still open. Not thread-safe.
#ifndef QV_MIBC_MIB_COMPILER_H_
#define QV_MIBC_MIB_COMPILER_H_

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "mibc/diagnostics.h"
#include "mibc/mib_object.h"
#include "mibc/parser.h"
#include "mibc/writer.h"

namespace mibc {

// Closes a C stream when its owner lets go of it.
struct FileCloser {
  void operator()(std::FILE* file) const;
};

// An open C stream with a single owner.
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens one of the compiler's files (mode as for fopen): a MIB file read whole, or a file
// written in pieces of several kilobytes. Such a stream needs no buffer of its own, so it
// gets none: the C library would otherwise ask the file's block size and take fresh memory
// for each file of a run. Null when the file does not open.
UniqueFile openCompilerFile(const std::string& name, const char* mode);

// Returns name cut at its first '.' that follows at least one character other than '.':
// "a.b.mib" gives "a", "../x.mib" gives "../x", "my.dir/x.mib" gives "my". A directory part
// stays, so every file derived from the result lies beside the input.
std::string baseNameOf(const std::string& name);

// Returns the trace file name of an instance compiling name: its base name plus ".dbg".
std::string traceFileNameFor(const std::string& name);

// Returns the file names tried, in order, for the file of an imported module: "<module>.mib"
// as written; without a final "-MIB" (any case, only when something precedes it) and
// lower-cased; the whole name lower-cased. IF-MIB gives IF-MIB.mib, if.mib, if-mib.mib.
std::vector<std::string> importFileCandidates(const std::string& module);

class ModuleLibrary;

// How an import pass ended.
enum class ImportResult {
  kCompiled,    // the module's file was read (its parse may have reported errors)
  kNotFound,    // no file of the import file search opened (reported on the console)
  kUnreadable,  // the file could not be read to its end (reported with message 109)
};

class MibCompiler {
 public:
  // None of the pointers is owned; all must outlive the instance. imports receives the main
  // file's FROM clauses; writer carries what the run has written so far; console receives
  // every message; library holds the imported files the run has read (without one, an
  // import pass reads its file into a library of its own).
  MibCompiler(ImportList* imports, Writer* writer, std::FILE* console = stdout, ModuleLibrary* library = nullptr);
  ~MibCompiler();
  MibCompiler(const MibCompiler&) = delete;
  MibCompiler& operator=(const MibCompiler&) = delete;

  // Opens the trace file traceFileNameFor(name) and, in MAIN_PASS, intermediatePath, both for
  // writing (intermediatePath is ignored in IMPORT_PASS). Reports message 108 with the path
  // that failed and returns false.
  bool initialise(const std::string& name, const std::string& intermediatePath, PassMode mode);

  // MAIN_PASS: parses mibFile and regenerates its modules into the intermediate file. Reports
  // 109 when the file cannot be opened. Returns false when it cannot be opened, the parse
  // failed or gave no module, the regeneration met a duplicate, or the intermediate file
  // could not be written whole ("could not write"). Closes the instance's files in every case.
  bool compile(const std::string& mibFile);

  // IMPORT_PASS: finds, parses and writes out the module of entry: the file's named types and
  // then, for every module parsed, the chains of entry's symbols go to importsStream. After a
  // failed parse the types read so far are still written, the chains only as far as the
  // fixed nodes (mib-2, snmpModules ...) go. A file the
  // library has already read is not parsed again; its messages and trace records are shown
  // all the same. A file that could not be read to its end writes nothing; its pass ends
  // with message 109 at the line reached.
  ImportResult compileImport(const ImportEntry& entry, std::FILE* importsStream);

  // Reports message id with args on the console, naming the instance's current line.
  void reportMessage(int id, const std::vector<std::string>& args = {});

  // Closes every stream the instance holds open.
  void closeFiles();

 private:
  ImportList* imports_;
  Writer* writer_;
  std::FILE* console_;
  ModuleLibrary* library_;
  Diagnostics diagnostics_;
  PassMode mode_ = MAIN_PASS;
  TypeTable types_;
  std::string inputName_;
  UniqueFile input_;
  std::string traceName_;
  UniqueFile trace_;
  std::string intermediateName_;
  UniqueFile intermediate_;
};

}  // namespace mibc

#endif  // QV_MIBC_MIB_COMPILER_H_
