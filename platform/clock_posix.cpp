// The emulated machine's clock on POSIX: the host's monotonic clock, or the virtual one.
#include "platform/clock.h"

#include <errno.h>
#include <time.h>

#include "platform/clock_emulated.h"

namespace platform {

void sleepMilliseconds(std::uint32_t milliseconds) {
  if (emulated::clockIsVirtual()) {
    emulated::advanceVirtualClock(milliseconds);
    return;
  }
  timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // A signal cuts the sleep short; sleep on for what is left.
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

std::uint32_t tickCount() {
  if (emulated::clockIsVirtual()) return emulated::virtualTickCount();
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const unsigned long long milliseconds =
      static_cast<unsigned long long>(now.tv_sec) * 1000ULL + static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL;
  return static_cast<std::uint32_t>(milliseconds);
}

}  // namespace platform
