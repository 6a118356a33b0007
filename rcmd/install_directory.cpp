#include "rcmd/install_directory.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/paths.h"

namespace rcmdclient {

namespace {

// Appends the directory separator unless text already ends in one. An empty text stays
// empty: it stands for the current directory, and a lone separator would name the root.
void endWithSeparator(std::string* text) {
  if (!text->empty() && text->back() != platform::kDirSeparator) text->push_back(platform::kDirSeparator);
}

bool opensForReading(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// Returns the "PATH" directory, ending in a separator, in which the shell would have found
// a program started under the bare name, or nothing.
std::optional<std::string> searchPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || name.empty()) return std::nullopt;
  std::string file = name;
  const std::string suffix = platform::kExecutableSuffix;
  if (file.find(suffix) == std::string::npos) file += suffix;
  const std::string list = path;
  size_t start = 0;
  for (;;) {
    const size_t end = list.find(platform::kPathListSeparator, start);
    std::string dir = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty entry is the current directory, as the shell reads it.
    if (dir.empty()) dir = std::string(".") + platform::kDirSeparator;
    endWithSeparator(&dir);
    if (opensForReading(dir + file)) return dir;
    if (end == std::string::npos) return std::nullopt;
    start = end + 1;
  }
}

// Only hosts that separate directories with a backslash know drive letters ("C:x.exe").
constexpr bool kHasDriveLetters = platform::kDirSeparator == '\\';

}  // namespace

std::string installDirectory(const std::string& programPath) {
  std::string dir;
  const size_t separator = programPath.rfind(platform::kDirSeparator);
  const size_t colon = kHasDriveLetters ? programPath.find(':') : std::string::npos;
  if (separator != std::string::npos) {
    dir = programPath.substr(0, separator + 1);
  } else if (colon != std::string::npos) {
    dir = programPath.substr(0, colon + 1);
  } else if (std::optional<std::string> found = searchPath(programPath)) {
    dir = *found;
  } else {
    // Unreadable, the current directory is left empty: the relative result that follows
    // still names the same place.
    dir = platform::currentDirectory().value_or("");
  }
  endWithSeparator(&dir);
  dir += "..";
  endWithSeparator(&dir);
  dir += "bin";
  endWithSeparator(&dir);
  return dir;
}

std::string commandName(const std::string& programPath) {
  const size_t separator = programPath.rfind(platform::kDirSeparator);
  std::string name = separator == std::string::npos ? programPath : programPath.substr(separator + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  // Only A to Z: the user's locale is not in force yet, and must not change the name.
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

}  // namespace rcmdclient
