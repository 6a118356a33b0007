/*
 * Builds the paths of neighbouring files by replacing the program's name inside its own path. The
 * one-argument form looks up the running program's path and hands it to the other, which does
 * plain string work.
 */
#include "fixagent/tool_files.h"

#include "platform/paths.h"

namespace fixagent {
namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string asciiLowerCase(std::string text) {
  for (char& c : text) c = asciiLower(c);
  return text;
}

}  // namespace

std::optional<std::string> toolFilePath(const std::string& executablePath, const std::string& name) {
  const std::string ownName = std::string("fixagent") + platform::kExecutableSuffix;
  // Only the file name is searched: a directory called fixagent is no program.
  size_t nameStart = executablePath.rfind(platform::kDirSeparator);
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  // Lowering keeps the length, so found is also an offset into the original path. Text around the
  // name stays: with ".exe", "xfixagent.exe" gives "xfixagent.xml".
  const size_t found = asciiLowerCase(executablePath).find(ownName, nameStart);
  if (found == std::string::npos) return std::nullopt;
  return executablePath.substr(0, found) + name + executablePath.substr(found + ownName.size());
}

std::optional<std::string> toolFilePath(const std::string& name) {
  const std::optional<std::string> executable = platform::ownExecutablePath();
  if (!executable) return std::nullopt;
  return toolFilePath(*executable, name);
}

}  // namespace fixagent
