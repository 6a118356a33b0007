// Directory listing with a wildcard pattern, as the host's directory search does it.
#ifndef QV_PLATFORM_DIRECTORY_H_
#define QV_PLATFORM_DIRECTORY_H_

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Returns the names (not paths) of the entries of directory dir whose names match pattern,
// files and directories alike, in the order the host lists them; "." and ".." are never
// listed. In the pattern "*" stands for any run of characters and "?" for one character.
// Returns nothing when dir cannot be listed (missing, not a directory, no right to read).
// On POSIX names match with their letter case, as the host's file names do; on Windows
// without regard to it.
std::optional<std::vector<std::string>> listDirectory(const std::string& dir, const std::string& pattern);

// Returns whether name matches the wildcard pattern, with the matching rules of listDirectory.
bool matchesWildcard(const std::string& name, const std::string& pattern);

}  // namespace platform

#endif  // QV_PLATFORM_DIRECTORY_H_
