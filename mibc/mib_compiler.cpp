#include "mibc/mib_compiler.h"

#include <cctype>
#include <optional>

#include "mibc/module_library.h"
#include "mibc/tokenizer.h"
#include "mibc/trace_records.h"
#include "platform/file_system.h"

namespace mibc {

namespace {

constexpr int kFailureToOpenTemporaryFile = 108;
constexpr int kFailureToOpenInputFile = 109;
constexpr int kEndOfFileFound = 118;

std::string lowerCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string upperCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void FileCloser::operator()(std::FILE* file) const {
  if (file != nullptr) std::fclose(file);
}

UniqueFile openCompilerFile(const std::string& name, const char* mode) {
  UniqueFile file(std::fopen(name.c_str(), mode));
  if (file) std::setvbuf(file.get(), nullptr, _IONBF, 0);
  return file;
}

std::string baseNameOf(const std::string& name) {
  bool seenOtherThanDot = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '.') {
      seenOtherThanDot = true;
    } else if (seenOtherThanDot) {
      return name.substr(0, i);
    }
  }
  return name;
}

std::string traceFileNameFor(const std::string& name) { return baseNameOf(name) + ".dbg"; }

std::vector<std::string> importFileCandidates(const std::string& module) {
  static constexpr std::size_t kSuffixLength = 4;  // "-MIB"
  std::string shortened = module;
  if (module.size() > kSuffixLength && upperCased(module.substr(module.size() - kSuffixLength)) == "-MIB") {
    shortened.resize(module.size() - kSuffixLength);
  }
  return {module + ".mib", lowerCased(shortened + ".mib"), lowerCased(module + ".mib")};
}

MibCompiler::MibCompiler(ImportList* imports, Writer* writer, std::FILE* console, ModuleLibrary* library)
    : imports_(imports), writer_(writer), console_(console), library_(library), diagnostics_(console) {}

MibCompiler::~MibCompiler() { closeFiles(); }

void MibCompiler::closeFiles() {
  input_.reset();
  trace_.reset();
  intermediate_.reset();
}

void MibCompiler::reportMessage(int id, const std::vector<std::string>& args) { diagnostics_.report(id, args); }

bool MibCompiler::initialise(const std::string& name, const std::string& intermediatePath, PassMode mode) {
  mode_ = mode;
  traceName_ = traceFileNameFor(name);
  trace_ = openCompilerFile(traceName_, "w");
  if (!trace_) {
    reportMessage(kFailureToOpenTemporaryFile, {traceName_});
    return false;
  }
  if (mode_ == MAIN_PASS) {
    intermediateName_ = intermediatePath;
    intermediate_ = openCompilerFile(intermediatePath, "w");
    if (!intermediate_) {
      reportMessage(kFailureToOpenTemporaryFile, {intermediatePath});
      return false;
    }
  }
  return true;
}

bool MibCompiler::compile(const std::string& mibFile) {
  inputName_ = mibFile;
  // A directory opens for reading on some systems and then yields no byte: it is reported
  // as the file that cannot be opened it is.
  if (!platform::isDirectory(mibFile)) input_ = openCompilerFile(mibFile, "r");
  if (!input_) {
    reportMessage(kFailureToOpenInputFile, {mibFile});
    closeFiles();
    return false;
  }
  TraceRecords trace(trace_.get());
  trace.mibFile(mibFile);

  Tokenizer tokenizer(input_.get(), &diagnostics_);
  MibParser parser(&tokenizer, &diagnostics_, &trace, &types_, imports_, MAIN_PASS);
  std::optional<std::vector<MibModule>> modules = parser.parse();
  const bool unreadable = std::ferror(input_.get()) != 0;
  input_.reset();
  trace.flush();  // before the trace file closes, whatever the outcome

  // A failed main pass always says where and why. The parse reports its errors; a read
  // error ends the input early, and a file without any module has nothing to compile and
  // fails like a broken one.
  if (unreadable) {
    reportMessage(kFailureToOpenInputFile, {mibFile});
    closeFiles();
    return false;
  }
  if (modules.has_value() && modules->empty()) reportMessage(kEndOfFileFound);
  bool ok = modules.has_value() && !modules->empty();
  if (ok) ok = writer_->writeModules(*modules, &types_, intermediate_.get());
  // The intermediate file is half of the .cfg: one that did not reach the disk whole (a full
  // disk) must not end in a .cfg that passes for complete.
  if (ok && (std::ferror(intermediate_.get()) != 0 || std::fclose(intermediate_.release()) != 0)) {
    std::fprintf(console_, "\ncould not write %s\n", intermediateName_.c_str());
    ok = false;
  }
  closeFiles();
  return ok;
}

ImportResult MibCompiler::compileImport(const ImportEntry& entry, std::FILE* importsStream) {
  ModuleLibrary ownLibrary;
  ModuleLibrary* library = library_ != nullptr ? library_ : &ownLibrary;
  const ParsedFile* file = library->loadTraced(entry.module, trace_.get());
  if (file == nullptr) {
    std::fprintf(console_, "\nFailed to open import file: %s", importFileCandidates(entry.module).back().c_str());
    return ImportResult::kNotFound;
  }
  inputName_ = file->fileName;
  std::fprintf(console_, "\nProcessing import file: %s", inputName_.c_str());
  // The file's reports, as its parse made them (it may have been parsed for a lookup
  // before, or for an earlier FROM clause naming the same module).
  std::fwrite(file->messages.data(), 1, file->messages.size(), console_);
  if (file->unreadable) {
    // Some of the file was never seen: its types and chains would be written incomplete.
    diagnostics_.setLine(file->lineReached);
    reportMessage(kFailureToOpenInputFile, {inputName_});
    return ImportResult::kUnreadable;
  }

  // The types read before an error are still good; the chains need whole modules, except
  // those of the fixed nodes, which need none.
  types_ = file->types;
  writer_->writeTypes(&types_, importsStream);
  if (file->modules.has_value()) {
    writer_->writeImportChains(*file->modules, entry, importsStream);
  } else {
    writer_->writeFixedChains(entry, importsStream);
  }
  return ImportResult::kCompiled;
}

}  // namespace mibc
