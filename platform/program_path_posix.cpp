#include "platform/program_path_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/windows_paths.h"

namespace platform {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool isPath(const std::string& program) {
  const bool drive = program.size() >= 2 && isAsciiLetter(program[0]) && program[1] == ':';
  return drive || program.find_first_of("\\/") != std::string::npos;
}

// The name as the host knows it: Windows names executables with ".exe", the host does not.
std::string withoutExeSuffix(std::string name) {
  static const std::string kSuffix = ".exe";
  if (name.size() < kSuffix.size()) return name;
  const size_t start = name.size() - kSuffix.size();
  for (size_t i = 0; i < kSuffix.size(); ++i) {
    if (asciiLower(name[start + i]) != kSuffix[i]) return name;
  }
  name.resize(start);
  return name;
}

bool isExecutableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string joined(const std::string& directory, const std::string& name) {
  if (directory.empty()) return "./" + name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace

std::optional<std::string> resolveProgramPath(const std::string& program, const std::string& ownDirectory,
                                              const std::optional<std::string>& pathVariable) {
  if (isPath(program)) return hostPathOf(program);
  const std::string name = withoutExeSuffix(program);
  if (name.empty()) return std::nullopt;
  if (!ownDirectory.empty() && isExecutableFile(joined(ownDirectory, name))) return joined(ownDirectory, name);
  if (!pathVariable) return std::nullopt;
  size_t start = 0;
  while (true) {
    const size_t end = pathVariable->find(':', start);
    const std::string directory = pathVariable->substr(start, end == std::string::npos ? end : end - start);
    const std::string candidate = joined(directory, name);
    if (isExecutableFile(candidate)) return candidate;
    if (end == std::string::npos) return std::nullopt;
    start = end + 1;
  }
}

}  // namespace platform
