#include "mibc/stream_text.h"

namespace mibc {

StreamText::StreamText(std::FILE* stream) : stream_(stream) {
  // Room for a piece and the longest usual record after it: the buffer never moves.
  if (stream_ != nullptr) buffer_.reserve(2 * kPieceSize);
}

void StreamText::flush() {
  if (stream_ == nullptr || buffer_.empty()) return;
  std::fwrite(buffer_.data(), 1, buffer_.size(), stream_);
  buffer_.clear();
}

}  // namespace mibc
