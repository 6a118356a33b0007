#include "platform/host_name.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <vector>

namespace platform {

namespace {

// Well above any name a POSIX host allows (HOST_NAME_MAX is 64 on Linux, 255 elsewhere);
// the buffer grows towards this only when the host reports a cut name.
constexpr size_t kMaxBuffer = 65536;

}  // namespace

std::optional<std::string> localHostName(HostNameError* error) {
  try {
    std::vector<char> buffer(513);
    for (;;) {
      if (gethostname(buffer.data(), buffer.size()) == 0) {
        // POSIX leaves it open whether a cut name is terminated; a name that fills the
        // whole buffer may have been cut, so try again with more room.
        const auto end = std::find(buffer.begin(), buffer.end(), '\0');
        if (end != buffer.end()) return std::string(buffer.begin(), end);
      } else if (errno != ENAMETOOLONG && errno != EINVAL) {
        error->failure = HostNameFailure::kLookup;
        error->code = errno;
        return std::nullopt;
      }
      if (buffer.size() >= kMaxBuffer) {
        error->failure = HostNameFailure::kLookup;
        error->code = ENAMETOOLONG;
        return std::nullopt;
      }
      buffer.assign(buffer.size() * 2, '\0');
    }
  } catch (const std::bad_alloc&) {
    error->failure = HostNameFailure::kNoMemory;
    error->code = 0;
    return std::nullopt;
  }
}

}  // namespace platform
