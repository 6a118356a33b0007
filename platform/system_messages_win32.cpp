#include <windows.h>

#include "platform/system_messages.h"

namespace platform {

std::optional<std::string> systemErrorText(unsigned long code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return std::nullopt;
  std::string message(text, length);
  LocalFree(text);
  // The table's texts end in a line break (and some in a blank before it).
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
    message.pop_back();
  }
  if (message.empty()) return std::nullopt;
  return message;
}

}  // namespace platform
