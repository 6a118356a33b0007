// The virtual clock the emulated machine (emulated_machine.h) may run: its tick count
// lives in the registry (SOFTWARE\QvEmulation\Clock, see README.md) and a sleep advances
// it at once. Without it, the emulated machine's clock is the host's.
#ifndef QV_PLATFORM_CLOCK_EMULATED_H_
#define QV_PLATFORM_CLOCK_EMULATED_H_

#include <cstdint>

namespace platform::emulated {

// Returns whether the emulated machine runs a virtual clock. Read on every call, so a test
// may switch the clock between steps of one process.
bool clockIsVirtual();

// Returns the virtual clock's tick count.
std::uint32_t virtualTickCount();

// Advances the virtual clock by milliseconds, wrapping at 2^32 as the tick count does.
void advanceVirtualClock(std::uint32_t milliseconds);

}  // namespace platform::emulated

#endif  // QV_PLATFORM_CLOCK_EMULATED_H_
