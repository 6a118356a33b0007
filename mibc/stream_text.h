// Text written to a stdio stream as it is built, in pieces of a few kilobytes.
//
// The stream gets a few large writes rather than one per piece, and the memory the text
// takes stays one small buffer however long the text grows: in a run as short as a
// compilation, every page of memory touched for the first time costs more than writing it.
#ifndef QV_MIBC_STREAM_TEXT_H_
#define QV_MIBC_STREAM_TEXT_H_

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace mibc {

class StreamText {
 public:
  // Writes to stream (not owned; null: the text goes nowhere).
  explicit StreamText(std::FILE* stream);
  // Hands the rest of the text to the stream.
  ~StreamText() { flush(); }
  StreamText(const StreamText&) = delete;
  StreamText& operator=(const StreamText&) = delete;

  void append(std::string_view text) {
    if (stream_ == nullptr) return;
    if (buffer_.capacity() < kRoom) makeRoom();
    buffer_.append(text);
    if (buffer_.size() >= kPieceSize) flush();
  }

  // Hands what was appended so far to the stream.
  void flush();

 private:
  static constexpr std::size_t kPieceSize = 1 << 13;
  // Room for a piece and the longest usual record after it: the buffer never moves.
  static constexpr std::size_t kRoom = 2 * kPieceSize;

  // Makes the buffer's room, at the first text: a text that stays empty takes none.
  void makeRoom();

  std::FILE* stream_;
  std::string buffer_;
};

}  // namespace mibc

#endif  // QV_MIBC_STREAM_TEXT_H_
