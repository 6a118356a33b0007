// The clock on Windows: Sleep and GetTickCount, unless the programs work on an emulated
// machine (emulated_machine.h) that runs a virtual clock.
#include <windows.h>

#include "platform/clock.h"
#include "platform/clock_emulated.h"
#include "platform/emulated_machine.h"

namespace platform {
namespace {

bool virtualClock() { return usesEmulatedMachine() && emulated::clockIsVirtual(); }

}  // namespace

void sleepMilliseconds(std::uint32_t milliseconds) {
  if (virtualClock()) {
    emulated::advanceVirtualClock(milliseconds);
    return;
  }
  Sleep(milliseconds);
}

std::uint32_t tickCount() { return virtualClock() ? emulated::virtualTickCount() : GetTickCount(); }

}  // namespace platform
