#include "mibc/driver.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mibc/diagnostics.h"
#include "mibc/mib_compiler.h"
#include "mibc/mib_object.h"
#include "mibc/module_library.h"
#include "mibc/parser.h"
#include "mibc/writer.h"
#include "platform/file_system.h"
#include "platform/result_files.h"

namespace mibc {

namespace {

constexpr char kBanner[] =
    "\nCorvane Vantorix Mib Compiler, Version 1.0\n"
    "Copyright (c) Corvane. All rights reserved.\n";

constexpr char kUsage[] =
    "\nsmic [-d <dirspec>] <mibfile>\n"
    "The Mib Compiler requires a mib file as input.\n"
    "Example: smic mymib.mib\n"
    "Example: smic -d mibsdir mymib.mib\n";

// How many earlier outputs are kept beside <base>.cfg.
constexpr int kGenerations = 10;

constexpr int kFailureToOpenInputFile = 109;

// Generation 0 is the .cfg itself, generation k its copy "<cfg>_<k>".
std::string generationName(const std::string& cfgName, int generation) {
  return generation == 0 ? cfgName : cfgName + "_" + std::to_string(generation);
}

// One step of the rotation, kept so that it can be undone: a rename, or a second name for
// the .cfg itself (linked).
struct Move {
  std::string from;
  std::string to;
  bool linked = false;
};

// Moves each earlier output one generation up, oldest first, so that each move finds the
// place above it already vacated. A move whose target exists is skipped (std::rename would
// replace it and lose that generation), so once all ten are kept nothing moves any more.
// The .cfg itself becomes generation 1 by a second name where the file system allows one,
// so that it stays in place until the new one replaces it: a run killed part-way leaves the
// earlier .cfg where its reader looks. Returns the moves made, in order.
std::vector<Move> rotateGenerations(const std::string& cfgName) {
  // Each generation is looked at once; the loop then follows what its own moves change.
  bool exists[kGenerations + 1];
  for (int n = 0; n <= kGenerations; ++n) exists[n] = platform::nameTaken(generationName(cfgName, n));
  std::vector<Move> moves;
  for (int n = kGenerations; n >= 1; --n) {
    if (!exists[n - 1] || exists[n]) continue;
    Move move{generationName(cfgName, n - 1), generationName(cfgName, n)};
    if (n == 1) move.linked = platform::addFileName(move.from, move.to);
    if (!move.linked && std::rename(move.from.c_str(), move.to.c_str()) != 0) continue;
    exists[n - 1] = move.linked;
    exists[n] = true;
    moves.push_back(std::move(move));
  }
  return moves;
}

// Puts every generation back where it was before moves.
void undoRotation(const std::vector<Move>& moves) {
  for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
    if (it->linked) {
      platform::removeFileName(it->to);
    } else {
      std::rename(it->to.c_str(), it->from.c_str());
    }
  }
}

// One compilation of a MIB file, from "Compiling" to the exit status, with the files it
// holds open and the clean-up that removes its temporary files.
class CompilerRun {
 public:
  CompilerRun(std::string mibFile, std::FILE* console)
      : mibFile_(std::move(mibFile)), console_(console), writer_(console) {
    // Names a module imports are followed into the files of the modules they come from,
    // read once for the whole run, also those no IMPORTS of the main file names.
    writer_.setModuleLookup([this](const std::string& module) { return library_.findModule(module); });
  }

  // Runs the passes and the assembly; returns the exit status.
  int execute();

 private:
  // The temporary files derived from the base name.
  std::string intermediateName() const { return base_ + ".int"; }
  std::string importsName() const { return base_ + ".imports"; }
  std::string cfgName() const { return base_ + ".cfg"; }

  // True when the run would write over or delete the MIB file itself (smic x.int).
  bool wouldDestroyInput() const;
  // Compiles every module of the import list into the imports file; a module that cannot be
  // found sets warnings_. Returns false when an imported file could not be read whole.
  bool compileImports();
  // Completes the imports file as the new <base>.cfg (the intermediate file after what it
  // holds), moves the earlier outputs up a generation and puts the new one in place; on
  // failure every earlier output is where it was.
  bool assembleCfg();
  // Closes every stream, deletes the temporary names, and returns status.
  int finish(int status);

  std::string mibFile_;
  std::string base_;
  std::FILE* console_;
  ImportList imports_;
  ModuleLibrary library_;
  Writer writer_;
  std::unique_ptr<MibCompiler> main_;
  UniqueFile importsOut_;
  bool warnings_ = false;
};

bool CompilerRun::wouldDestroyInput() const {
  const std::string written[] = {traceFileNameFor(base_), intermediateName(), importsName(),
                                 base_ + ".tmp.dbg", ".dbg", ".tmp.dbg"};
  for (const std::string& name : written) {
    if (name == mibFile_) return true;
  }
  return false;
}

int CompilerRun::execute() {
  std::fprintf(console_, "\nCompiling %s\n", mibFile_.c_str());
  base_ = baseNameOf(mibFile_);
  if (wouldDestroyInput()) {
    // No clean-up here: it would delete the very file the user asked to compile.
    std::fprintf(console_, "\nCannot compile %s: the compiler uses that name for a temporary file.\n",
                 mibFile_.c_str());
    return 1;
  }

  main_ = std::make_unique<MibCompiler>(&imports_, &writer_, console_);
  if (!main_->initialise(base_, intermediateName(), MAIN_PASS)) return finish(1);
  if (!main_->compile(mibFile_)) {
    std::fputs("\nMib compilation failed.\n", console_);
    return finish(1);
  }

  // The imports file becomes the new .cfg: it starts with the .cfg's header, and the
  // intermediate file follows what the import passes write. The imported definitions come
  // first: the reader of the .cfg knows no IMPORTS and needs every name defined before it
  // is used. The import passes write it in many small pieces, so unlike the compiler's
  // other files it keeps the C library's buffer.
  importsOut_.reset(std::fopen(importsName().c_str(), "w"));
  if (!importsOut_) {
    std::fprintf(console_, "\ncould not open %s for output\n", importsName().c_str());
    return finish(1);
  }
  const std::string header =
      "#-MIBFILE: " + base_ + ".mib\n\n" + writer_.lastModuleName() + " DEFINITIONS ::= BEGIN\n\n";
  std::fwrite(header.data(), 1, header.size(), importsOut_.get());
  if (!compileImports()) {
    std::fputs("\nMib compilation failed.\n", console_);
    return finish(1);
  }
  writer_.writeDeferredNodes(importsOut_.get());
  // Like the intermediate file, the imports file must reach the disk whole.
  if (std::fflush(importsOut_.get()) != 0 || std::ferror(importsOut_.get()) != 0) {
    std::fprintf(console_, "\ncould not write %s\n", importsName().c_str());
    return finish(1);
  }

  if (!assembleCfg()) return finish(1);

  if (warnings_) {
    std::fputs("\nMib file compilation completed with warnings", console_);
  } else {
    std::fputs("\nMib Compilation completed successfully\n", console_);
  }
  return finish(0);
}

bool CompilerRun::compileImports() {
  for (const ImportEntry& entry : imports_) {
    MibCompiler importer(&imports_, &writer_, console_, &library_);
    if (!importer.initialise(entry.module, std::string(), IMPORT_PASS)) {
      std::fprintf(console_, "\ncould not compile module %s. init failed.\n", entry.module.c_str());
      warnings_ = true;
      continue;
    }
    switch (importer.compileImport(entry, importsOut_.get())) {
      case ImportResult::kCompiled:
        break;
      case ImportResult::kNotFound:
        std::fprintf(console_, "\ncould not compile module %s\n", entry.module.c_str());
        warnings_ = true;
        break;
      case ImportResult::kUnreadable:
        return false;
    }
  }
  // A file read only to follow a chain or a notification's enterprise was not shown by an
  // import pass; what it could not give is missing all the same.
  const std::vector<const ParsedFile*> unreadable = library_.unreadableFiles();
  for (const ParsedFile* file : unreadable) {
    Diagnostics diagnostics(console_);
    diagnostics.setLine(file->lineReached);
    diagnostics.report(kFailureToOpenInputFile, {file->fileName});
  }
  return unreadable.empty();
}

bool CompilerRun::assembleCfg() {
  // The intermediate file is copied after the imports in pieces; one that cannot be read
  // fails the run before any earlier output has moved.
  UniqueFile in = openCompilerFile(intermediateName(), "r");
  if (!in) {
    std::fprintf(console_, "\ncould not open %s for read\n", intermediateName().c_str());
    return false;
  }
  char piece[1 << 15];
  std::size_t n;
  while ((n = std::fread(piece, 1, sizeof piece, in.get())) > 0) std::fwrite(piece, 1, n, importsOut_.get());
  if (std::ferror(in.get()) != 0) {
    std::fprintf(console_, "\ncould not read %s\n", intermediateName().c_str());
    return false;
  }
  if (std::ferror(importsOut_.get()) != 0 || std::fclose(importsOut_.release()) != 0) {
    std::fprintf(console_, "\ncould not write %s\n", cfgName().c_str());
    return false;
  }

  // The .cfg is the run's one result: it takes its place whole or not at all (a reader, a
  // full disk or a kill never meets half of one), and a failed run leaves the earlier
  // outputs as they were.
  const std::vector<Move> moves = rotateGenerations(cfgName());
  const platform::ResultFileStatus status = platform::moveResultFile(importsName(), cfgName());
  if (status == platform::ResultFileStatus::kWritten) return true;
  if (status == platform::ResultFileStatus::kNotCreated) {
    std::fprintf(console_, "\ncould not open intermediate file %s for output\n", cfgName().c_str());
  } else {
    std::fprintf(console_, "\ncould not write %s\n", cfgName().c_str());
  }
  undoRotation(moves);
  return false;
}

int CompilerRun::finish(int status) {
  // Streams first: a name is deleted only once nothing writes to it any more.
  if (main_) main_->closeFiles();
  importsOut_.reset();

  // Some of these names are never created by this compiler; removing them is harmless and
  // keeps stale temporaries of earlier runs from lying about. A directory of such a name
  // stays: the compiler never makes one.
  platform::removeFileName(traceFileNameFor(base_));
  platform::removeFileName(base_ + ".tmp.dbg");
  platform::removeFileName(intermediateName());
  platform::removeFileName(importsName());
  platform::removeFileName(".dbg");
  platform::removeFileName(".tmp.dbg");
  for (const ImportEntry& entry : imports_) {
    platform::removeFileName(traceFileNameFor(entry.module));
    platform::removeFileName(entry.module + ".int");
    platform::removeFileName(entry.module + ".tmp.dbg");
  }
  return status;
}

}  // namespace

int runSmic(const std::vector<std::string>& arguments, std::FILE* console) {
  std::fputs(kBanner, console);
  if (arguments.empty()) {
    std::fputs(kUsage, console);
    return 0;
  }

  std::string mibFile = arguments[0];
  if (arguments[0] == "-d") {
    if (arguments.size() != 3) {
      std::fputs(kUsage, console);
      return 1;
    }
    if (!platform::changeDirectory(arguments[1])) {
      std::fprintf(console, "\nChange directory to '%s' failed.\n", arguments[1].c_str());
      return 1;
    }
    mibFile = arguments[2];
  }

  CompilerRun run(std::move(mibFile), console);
  return run.execute();
}

}  // namespace mibc
