// The Win32 side of the clock and of the Windows version: the machine's own (under Wine in
// the Windows build).
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/windows_version.h"
#include "testsupport/files.h"

namespace platform {
namespace {

TEST(ClockWin32, SleepingTakesItsTimeOnTheMachinesTickCount) {
  testsupport::ScopedEnv noMachine("QV_MACHINE", std::nullopt);
  const std::uint32_t before = tickCount();
  sleepMilliseconds(100);
  // The tick count moves in steps of the system timer's period, some 16 ms at most.
  EXPECT_GE(tickCount() - before, 100u - 16u);
}

TEST(WindowsVersionWin32, TheMachinesOwnVersion) {
  testsupport::ScopedEnv noMachine("QV_MACHINE", std::nullopt);
  const std::uint32_t version = windowsVersion();
  EXPECT_TRUE(isNtFamily(version));
  EXPECT_GE(version & 0xff, 5u);            // 2000 and every later Windows
  EXPECT_NE(0u, version >> 16 & 0x7fff);    // with its build number
}

TEST(WindowsVersionWin32, TheEmulatedMachineWhenOneIsNamed) {
  testsupport::TempDir machine;
  testsupport::ScopedEnv named("QV_MACHINE", machine.path());
  testsupport::writeFile(machine.file("registry.reg"),
                         "Windows Registry Editor Version 5.00\n\n"
                         "[HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\n"
                         "\"CurrentVersion\"=\"5.2\"\n\"CurrentBuildNumber\"=\"3790\"\n");
  EXPECT_EQ(0x0ECE0205u, windowsVersion());
}

}  // namespace
}  // namespace platform
