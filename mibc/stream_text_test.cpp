#include "mibc/stream_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/temporary_file.h"

namespace mibc {
namespace {

// Whatever the sizes of the pieces (empty, around a piece's size, longer than the buffer's
// room, the text crossing the room's end), the stream gets every byte in order, by the
// destructor at the latest.
TEST(StreamText, TheStreamGetsEveryPieceInOrder) {
  const std::vector<std::vector<std::size_t>> cases = {
      {}, {0}, {1, 0, 2}, {8191}, {8191, 1}, {8192, 8192}, {5000, 20000, 3}, {8000, 8000, 8000}, {40000},
  };
  for (const std::vector<std::size_t>& sizes : cases) {
    std::FILE* file = platform::openTemporaryFile();
    ASSERT_NE(file, nullptr);
    std::string expected;
    {
      StreamText text(file);
      for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::string piece(sizes[i], static_cast<char>('a' + i));
        text.append(piece);
        expected += piece;
      }
    }
    std::rewind(file);
    std::string written;
    for (int c; (c = std::fgetc(file)) != EOF;) written += static_cast<char>(c);
    std::fclose(file);
    EXPECT_EQ(expected, written) << sizes.size() << " pieces";
  }
}

}  // namespace
}  // namespace mibc
