/*
 * Passes buffered text on to the stream in append order.
 */
#include "mibc/stream_text.h"

#include <string>

namespace mibc {

void StreamText::makeRoom() { buffer_ = std::make_unique_for_overwrite<char[]>(kRoom); }

// buffer_ may still be null here, with size_ 0.
void StreamText::appendLong(std::string_view text) {
  std::string joined(buffer_.get(), size_);
  joined.append(text);
  std::fwrite(joined.data(), 1, joined.size(), stream_);
  size_ = 0;
}

// The buffer stays allocated for later appends.
void StreamText::flush() {
  if (stream_ == nullptr || size_ == 0) return;
  std::fwrite(buffer_.get(), 1, size_, stream_);
  size_ = 0;
}

}  // namespace mibc
