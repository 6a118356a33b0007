// The server's key file, read by the key-file logon on the server's own machine.
//
// The file is the server's secret, a few hundred bytes: it is read in pieces, never by a
// size the file system reports, so that a file that only claims to be huge (a sparse file)
// or is no file at all (a directory) costs nothing and ends nothing.
#ifndef QV_RCMD_KEY_FILE_H_
#define QV_RCMD_KEY_FILE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rcmdclient {

// More than any real key file holds; a larger file counts as unreadable.
inline constexpr size_t kMaxKeyFileBytes = 1024 * 1024;

// Returns the bytes of the file at path, read in binary; nothing when it cannot be opened
// or read to its end (a directory included) or holds more than kMaxKeyFileBytes.
std::optional<std::vector<unsigned char>> readKeyFile(const std::string& path);

}  // namespace rcmdclient

#endif  // QV_RCMD_KEY_FILE_H_
