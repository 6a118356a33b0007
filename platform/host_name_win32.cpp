#include <winsock2.h>

#include <algorithm>
#include <new>
#include <vector>

#include "platform/host_name.h"

namespace platform {
namespace {

// Far above the 256 bytes a Windows host name can take; the buffer grows towards this only
// when the host says the name did not fit.
constexpr size_t kMaxBuffer = 65536;

}  // namespace

std::optional<std::string> localHostName(HostNameError* error) {
  WSADATA data;
  const int startup = WSAStartup(MAKEWORD(1, 1), &data);
  if (startup != 0) {
    error->failure = HostNameFailure::kStartup;
    error->code = startup;
    return std::nullopt;
  }
  std::optional<std::string> name;
  try {
    std::vector<char> buffer(257);
    while (!name) {
      if (gethostname(buffer.data(), static_cast<int>(buffer.size())) == 0) {
        const auto end = std::find(buffer.begin(), buffer.end(), '\0');
        if (end != buffer.end()) name = std::string(buffer.begin(), end);
        continue;
      }
      const int code = WSAGetLastError();
      // WSAEFAULT: the name does not fit the buffer.
      if (code != WSAEFAULT || buffer.size() >= kMaxBuffer) {
        error->failure = HostNameFailure::kLookup;
        error->code = code;
        break;
      }
      buffer.assign(buffer.size() * 2, '\0');
    }
  } catch (const std::bad_alloc&) {
    error->failure = HostNameFailure::kNoMemory;
    error->code = 0;
  }
  WSACleanup();
  return name;
}

}  // namespace platform
