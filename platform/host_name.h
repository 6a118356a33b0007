// The local host's network name.
//
// Reading it may fail at one of a few points, which differ by host: Windows must first
// start its sockets library, POSIX hosts need no start-up. A failure says at which point it
// happened and carries the host's error code for it, so that callers can report it in the
// words their users know.
#ifndef QV_PLATFORM_HOST_NAME_H_
#define QV_PLATFORM_HOST_NAME_H_

#include <optional>
#include <string>

namespace platform {

// Where reading the host name failed.
enum class HostNameFailure {
  kStartup,   // the host's network library could not be started
  kLookup,    // the host name could not be read
  kNoMemory,  // no memory for the name
};

// A failed read of the host name: where it failed and the host's error code (0 for
// kNoMemory).
struct HostNameError {
  HostNameFailure failure = HostNameFailure::kLookup;
  int code = 0;
};

// Returns the local host's name, whole however long it is; on failure returns nothing and
// fills *error.
std::optional<std::string> localHostName(HostNameError* error);

}  // namespace platform

#endif  // QV_PLATFORM_HOST_NAME_H_
