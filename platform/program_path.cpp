/*
 * Maps the program name a caller gives to a host path. A name that is already a path is only
 * translated, without a check that the file exists. A bare name is first adjusted by
 * hostProgramName, then joined to one directory after another until isProgramFile accepts a
 * candidate.
 */
#include "platform/program_path.h"

#include "platform/paths.h"
#include "platform/windows_paths.h"

namespace platform {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool hasExeSuffix(const std::string& name) {
  static const std::string kSuffix = ".exe";
  // A shorter name would make the unsigned subtraction below wrap around.
  if (name.size() < kSuffix.size()) return false;
  const size_t start = name.size() - kSuffix.size();
  for (size_t i = 0; i < kSuffix.size(); ++i) {
    if (asciiLower(name[start + i]) != kSuffix[i]) return false;
  }
  return true;
}

std::string joined(const std::string& directory, const std::string& name) {
  // An empty directory must not yield "/name", which would point at the root.
  if (directory.empty()) return std::string(".") + kDirSeparator + name;
  if (directory.back() == kDirSeparator || directory.back() == '/') return directory + name;
  return directory + kDirSeparator + name;
}

}  // namespace

bool isProgramPath(const std::string& program) {
  // "C:tool.exe" counts as a path even without a separator, so it is not searched for.
  const bool drive = program.size() >= 2 && isAsciiLetter(program[0]) && program[1] == ':';
  return drive || program.find_first_of("\\/") != std::string::npos;
}

std::string hostProgramName(const std::string& program) {
  if (kWindowsHost) {
    // ".exe" alone names nothing, on Windows as on POSIX.
    if (hasExeSuffix(program)) return program.size() > 4 ? program : "";
    return program.empty() ? program : program + ".exe";
  }
  // ".exe" alone becomes empty here, which resolveProgramPath answers with nothing.
  return hasExeSuffix(program) ? program.substr(0, program.size() - 4) : program;
}

std::optional<std::string> resolveProgramPath(const std::string& program, const std::string& ownDirectory,
                                              const std::optional<std::string>& pathVariable) {
  if (isProgramPath(program)) return hostPathOf(program);
  const std::string name = hostProgramName(program);
  if (name.empty()) return std::nullopt;
  if (!ownDirectory.empty() && isProgramFile(joined(ownDirectory, name))) return joined(ownDirectory, name);
  if (!pathVariable) return std::nullopt;
  size_t start = 0;
  while (true) {
    const size_t end = pathVariable->find(kPathListSeparator, start);
    // With ':' as separator, "/bin::/opt" yields "/bin", "" and "/opt"; for the last entry the
    // count is npos, taking the rest.
    const std::string directory = pathVariable->substr(start, end == std::string::npos ? end : end - start);
    const std::string candidate = joined(directory, name);
    if (isProgramFile(candidate)) return candidate;
    // Tested after the probe, so the last entry is still searched.
    if (end == std::string::npos) return std::nullopt;
    start = end + 1;
  }
}

}  // namespace platform
