#include "platform/clock_emulated.h"

#include "platform/emulation_knobs.h"

namespace platform::emulated {
namespace {

// Below the emulation key.
constexpr const char* kClockKey = "Clock";

}  // namespace

bool clockIsVirtual() { return emulationDword(kClockKey, "Virtual", 0) != 0; }

std::uint32_t virtualTickCount() { return emulationDword(kClockKey, "Ticks", 0); }

void advanceVirtualClock(std::uint32_t milliseconds) {
  // Sleep has no way to report a failed write: the clock then stands still, as the
  // registry says. Unsigned addition wraps at 2^32, as the tick count does.
  if (milliseconds != 0) setEmulationDword(kClockKey, "Ticks", virtualTickCount() + milliseconds);
}

}  // namespace platform::emulated
