#include "mibc/stream_text.h"

namespace mibc {

StreamText::StreamText(std::FILE* stream) : stream_(stream) {}

void StreamText::makeRoom() { buffer_.reserve(kRoom); }

void StreamText::flush() {
  if (stream_ == nullptr || buffer_.empty()) return;
  std::fwrite(buffer_.data(), 1, buffer_.size(), stream_);
  buffer_.clear();
}

}  // namespace mibc
