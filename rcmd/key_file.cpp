/*
 * Reads a small binary file whole, or reports nothing; a partly read file is never returned.
 */
#include "rcmd/key_file.h"

#include <cstdio>

namespace rcmdclient {

std::optional<std::vector<unsigned char>> readKeyFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<unsigned char> bytes;
  bool whole = false;
  unsigned char piece[16384];
  for (;;) {
    const size_t got = std::fread(piece, 1, sizeof piece, file);
    // The collected size never exceeds the limit, so the subtraction cannot wrap. Leaving here
    // keeps whole false, which discards the bytes.
    if (got > kMaxKeyFileBytes - bytes.size()) break;
    bytes.insert(bytes.end(), piece, piece + got);
    if (got < sizeof piece) {
      // A directory opens on some hosts and fails its first read.
      whole = std::feof(file) && !std::ferror(file);
      break;
    }
  }
  std::fclose(file);
  if (!whole) return std::nullopt;
  return bytes;
}

}  // namespace rcmdclient
