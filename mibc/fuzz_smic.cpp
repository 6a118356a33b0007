// libFuzzer target: a whole smic run on one MIB module and the modules it imports.
//
// The input is the main file, optionally followed by import files, each started by a line
//
//   --@ MODULE-NAME
//
// (a MIB comment, so that a seed stays a readable MIB). Each file is written into a
// directory of the target's own, the main one as main.mib and each import as
// MODULE-NAME.mib, where smic's import search finds it; then smic runs as its command
// line would run it ("smic -d DIR main.mib"). Module names from the input become file
// names, so only names that stay inside the directory are taken.
//
// Besides surviving, a run must leave none of its temporary files behind (.int, .imports,
// the trace files .dbg and .tmp.dbg), whatever it made of the input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "mibc/driver.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparator = "--@ ";
// More imports add little that a few do not, and each costs a file per run.
constexpr size_t kMaxImports = 4;
constexpr size_t kMaxModuleNameLength = 64;

struct InputFile {
  std::string name;
  std::string text;
};

// A module name usable as a file name: letters, digits, "-" and "_", nothing that could
// leave the directory or hide among the compiler's own file names.
bool usableModuleName(std::string_view name) {
  if (name.empty() || name.size() > kMaxModuleNameLength) return false;
  for (char c : name) {
    const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '-' && c != '_') return false;
  }
  return true;
}

// Splits the input at the separator lines. A section whose name is unusable is dropped.
std::vector<InputFile> splitInput(std::string_view input) {
  std::vector<InputFile> files{{"main.mib", ""}};
  bool keep = true;
  while (!input.empty()) {
    const size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end == std::string_view::npos ? input.size() : end + 1);
    input.remove_prefix(line.size());
    if (line.starts_with(kSeparator)) {
      std::string_view name = line.substr(kSeparator.size());
      while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.remove_suffix(1);
      keep = files.size() <= kMaxImports && usableModuleName(name);
      if (keep) files.push_back({std::string(name) + ".mib", ""});
      continue;
    }
    if (keep) files.back().text += line;
  }
  return files;
}

bool isTemporaryName(const std::string& name) {
  for (const char* suffix : {".int", ".imports", ".dbg"}) {  // ".dbg" covers ".tmp.dbg"
    if (name.ends_with(suffix)) return true;
  }
  return false;
}

struct Workspace {
  fs::path home;  // where the fuzzer keeps its corpus and findings, by relative names
  fs::path directory;
  std::FILE* console = nullptr;
};

const Workspace& workspace() {
  static const Workspace space = [] {
    char pattern[] = "smic-run-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      std::perror("fuzz_smic: cannot make its directory");
      std::abort();
    }
    Workspace made{fs::current_path(), fs::absolute(pattern), std::fopen("/dev/null", "w")};
    if (made.console == nullptr) std::abort();
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(workspace().directory, ignored);
    });
    return made;
  }();
  return space;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Workspace& space = workspace();
  for (const InputFile& file : splitInput(std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::ofstream(space.directory / file.name, std::ios::binary) << file.text;
  }

  mibc::runSmic({"-d", space.directory.string(), "main.mib"}, space.console);
  // -d moved the whole process; the fuzzer writes its files relative to where it started.
  fs::current_path(space.home);

  std::vector<std::string> leftOver;
  for (const fs::directory_entry& entry : fs::directory_iterator(space.directory)) {
    const std::string name = entry.path().filename().string();
    if (isTemporaryName(name)) leftOver.push_back(name);
    fs::remove_all(entry.path());
  }
  if (!leftOver.empty()) {
    std::fprintf(stderr, "fuzz_smic: the run left its temporary files behind:");
    for (const std::string& name : leftOver) std::fprintf(stderr, " %s", name.c_str());
    std::fputc('\n', stderr);
    std::abort();
  }
  return 0;
}
