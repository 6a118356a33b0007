// The machine's clock: sleeping and the millisecond tick count.
//
// The emulated machine (emulated_machine.h: always on POSIX, on Windows when QV_MACHINE
// names one) may run a virtual clock (see README.md): its tick count lives in its registry
// and sleeping advances it at once, so waits of a minute take no real time and their
// length is exact. Without it the clock is the host's.
#ifndef QV_PLATFORM_CLOCK_H_
#define QV_PLATFORM_CLOCK_H_

#include <cstdint>

namespace platform {

// Waits milliseconds (Sleep).
void sleepMilliseconds(std::uint32_t milliseconds);

// Returns the milliseconds since the machine started, wrapping at 2^32 (GetTickCount).
std::uint32_t tickCount();

}  // namespace platform

#endif  // QV_PLATFORM_CLOCK_H_
