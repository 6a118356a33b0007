/*
 * Checks sleeping and the tick count with the virtual clock on and off, by writing the Clock key
 * into a temporary machine's registry file. With it on, a sleep must change the stored ticks by
 * the exact amount; with it off, real time passes and the file stays as it was.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/registry.h"
#include "testsupport/files.h"

namespace platform {
namespace {

class ClockTest : public ::testing::Test {
 protected:
  // Overwrites the file, so ticks advanced by an earlier case are gone. Each value line in values
  // must bring its own newline.
  void writeClock(const std::string& values) {
    testsupport::writeFile(machine_.file("registry.reg"),
                           "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\QvEmulation\\Clock]\n" +
                               values);
  }
  std::optional<std::string> registry() const { return testsupport::readFile(machine_.file("registry.reg")); }

  testsupport::TempDir machine_;
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
};

TEST_F(ClockTest, VirtualSleepAdvancesTheTicksExactly) {
  struct Case {
    const char* ticks;  // the Ticks line, if any
    std::uint32_t before;
    std::uint32_t sleep;
    std::uint32_t after;
  };
  const Case cases[] = {
      {"", 0, 60000, 60000},
      {"\"Ticks\"=dword:000003e8\n", 1000, 250, 1250},
      {"\"Ticks\"=dword:000003e8\n", 1000, 0, 1000},
      {"\"Ticks\"=dword:fffffff0\n", 0xFFFFFFF0, 0x20, 0x10},  // wraps as GetTickCount does
  };
  // The virtual clock moves only when slept on, so exact equality holds: 0xFFFFFFF0 + 0x20 is
  // 0x100000010, which keeps 0x10 in 32 bits.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    writeClock(std::string("\"Virtual\"=dword:00000001\n") + c.ticks);
    EXPECT_EQ(c.before, tickCount());
    sleepMilliseconds(c.sleep);
    EXPECT_EQ(c.after, tickCount());
  }
}

TEST_F(ClockTest, VirtualTicksAreStoredForLaterProcesses) {
  writeClock("\"Virtual\"=dword:00000001\n\"Ticks\"=dword:00000010\n");
  sleepMilliseconds(0x20);
  std::unique_ptr<RegistryKey> key;
  // Reads through the registry interface instead of tickCount(), proving that the sum 0x10 + 0x20
  // was really stored.
  ASSERT_EQ(kErrorSuccess, RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE\\QvEmulation\\Clock", &key));
  RegistryValue value;
  std::uint32_t ticks = 0;
  ASSERT_EQ(kErrorSuccess, key->queryValue("Ticks", &value));
  ASSERT_TRUE(registryDwordOf(value, &ticks));
  EXPECT_EQ(0x30u, ticks);
}

TEST_F(ClockTest, HostClockRunsOnAndLeavesTheRegistryAlone) {
  // Virtual 0 is the host's clock whatever Ticks says.
  writeClock("\"Virtual\"=dword:00000000\n\"Ticks\"=dword:00000005\n");
  const std::optional<std::string> before = registry();
  const std::uint32_t start = tickCount();
  sleepMilliseconds(20);
  const std::uint32_t end = tickCount();
  // Unsigned subtraction stays right if the count wraps between the readings: from 0xFFFFFFFA to
  // 0x10 is 22. Only a lower bound is checked, since a host may sleep longer than asked.
  EXPECT_GE(static_cast<std::uint32_t>(end - start), 20u);
  EXPECT_EQ(before, registry());
}

}  // namespace
}  // namespace platform
