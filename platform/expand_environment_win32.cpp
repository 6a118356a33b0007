#include <windows.h>

#include <vector>

#include "platform/expand_environment.h"

namespace platform {

std::string expandEnvironmentReferences(const std::string& text) {
  std::vector<char> buffer(text.size() + 256);
  while (true) {
    const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (needed == 0) return text;  // nothing could be expanded: the text as written
    // needed counts the terminator; a result that did not fit asks for its size.
    if (needed <= buffer.size()) return std::string(buffer.data());
    buffer.resize(needed);
  }
}

}  // namespace platform
