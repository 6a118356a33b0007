/*
 * Tests existence, then file type, then the two runtime files, so that the text returned describes
 * the first check that failed.
 */
#include "launcher/java_runtime_check.h"

#include <filesystem>

std::optional<std::string> missingJavaRuntime(const std::string& dir) {
  namespace fs = std::filesystem;
  // The error_code overloads keep a failed lookup from throwing.
  std::error_code error;
  const fs::file_status status = fs::status(dir, error);
  if (!fs::exists(status)) return "nothing";
  if (!fs::is_directory(status)) return "a file, not a directory";
  const fs::path home(dir);
  if (fs::is_regular_file(home / "lib" / "modules", error) || fs::is_regular_file(home / "lib" / "rt.jar", error)) {
    return std::nullopt;
  }
  return "a directory without lib/modules or lib/rt.jar";
}
