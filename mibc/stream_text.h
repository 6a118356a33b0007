// Text written to a stdio stream as it is built, in pieces of a few kilobytes.
//
// The stream gets a few large writes rather than one per piece, and the memory the text
// takes stays one small buffer however long the text grows: in a run as short as a
// compilation, every page of memory touched for the first time costs more than writing it.
#ifndef QV_MIBC_STREAM_TEXT_H_
#define QV_MIBC_STREAM_TEXT_H_

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace mibc {

// A number's decimal digits as a text, made on the stack, to be appended where a text goes.
class DecimalText {
 public:
  explicit DecimalText(int number) : end_(std::to_chars(digits_, digits_ + sizeof digits_, number).ptr) {}
  operator std::string_view() const { return std::string_view(digits_, static_cast<std::size_t>(end_ - digits_)); }

 private:
  char digits_[12];  // "-2147483648"
  const char* end_;
};

class StreamText {
 public:
  // Writes to stream (not owned; null: the text goes nowhere).
  explicit StreamText(std::FILE* stream) : stream_(stream) {}
  // Hands the rest of the text to the stream.
  ~StreamText() { flush(); }
  StreamText(const StreamText&) = delete;
  StreamText& operator=(const StreamText&) = delete;

  void append(std::string_view text) {
    if (stream_ == nullptr || text.empty()) return;
    if (text.size() > kRoom - size_) return appendLong(text);
    if (buffer_ == nullptr) makeRoom();
    std::memcpy(buffer_.get() + size_, text.data(), text.size());
    size_ += text.size();
    if (size_ >= kPieceSize) flush();
  }

  // Hands what was appended so far to the stream.
  void flush();

 private:
  static constexpr std::size_t kPieceSize = 1 << 13;
  // Room for a piece and the longest usual record after it.
  static constexpr std::size_t kRoom = 2 * kPieceSize;

  // Makes the buffer's room, at the first text: a text that stays empty takes none.
  void makeRoom();
  // Appends a text longer than the room left: the stream gets the buffer and the text in
  // one write, as a buffer that grew would have given them.
  void appendLong(std::string_view text);

  std::FILE* stream_;
  std::unique_ptr<char[]> buffer_;  // kRoom bytes, of which the first size_ hold text
  std::size_t size_ = 0;
};

}  // namespace mibc

#endif  // QV_MIBC_STREAM_TEXT_H_
