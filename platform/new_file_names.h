// The names of the new files that replacements write beside their targets before they
// take the targets' places: <file>.<process id>.new. Named by the process, two processes
// replacing one file never share a new file, and the new file a process left when it died
// part-way tells by its name whose it was, so that a later replacement can clear it away.
#ifndef QV_PLATFORM_NEW_FILE_NAMES_H_
#define QV_PLATFORM_NEW_FILE_NAMES_H_

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Returns the path of the new file that the process processId writes to replace path.
std::string newFileName(const std::string& path, unsigned long processId);

// Returns the id of the process whose new file entry is, when entry (a name in the
// directory of the file named fileName) is one of a replacement of that file.
std::optional<unsigned long> leftoverProcessId(std::string_view entry, std::string_view fileName);

}  // namespace platform

#endif  // QV_PLATFORM_NEW_FILE_NAMES_H_
