// The emulated machine's clock: the host's, or a virtual one kept in its registry.
#include "platform/clock.h"

#include <errno.h>
#include <time.h>

#include "platform/emulation_knobs_posix.h"

namespace platform {
namespace {

// Below the emulation key.
constexpr const char* kClockKey = "Clock";

// Read on every call, so a test may switch the clock between steps of one process.
bool clockIsVirtual() { return emulationDword(kClockKey, "Virtual", 0) != 0; }

std::uint32_t virtualTicks() { return emulationDword(kClockKey, "Ticks", 0); }

}  // namespace

void sleepMilliseconds(std::uint32_t milliseconds) {
  if (clockIsVirtual()) {
    // Sleep has no way to report a failed write: the clock then stands still, as the
    // registry says. Unsigned addition wraps at 2^32, as the tick count does.
    if (milliseconds != 0) setEmulationDword(kClockKey, "Ticks", virtualTicks() + milliseconds);
    return;
  }
  timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // A signal cuts the sleep short; sleep on for what is left.
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

std::uint32_t tickCount() {
  if (clockIsVirtual()) return virtualTicks();
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const unsigned long long milliseconds =
      static_cast<unsigned long long>(now.tv_sec) * 1000ULL + static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL;
  return static_cast<std::uint32_t>(milliseconds);
}

}  // namespace platform
