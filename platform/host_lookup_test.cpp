/*
 * Runs the lookups against a temporary emulated machine whose hosts file is the sole source of
 * answers, so results do not depend on the network. The last test needs no machine, as it only
 * reads address text.
 */
#include "platform/host_lookup.h"

#include <gtest/gtest.h>

#include "testsupport/files.h"

namespace platform {
namespace {

// A machine whose lookups answer from its hosts file alone.
class HostLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value must be written as 0, since lookups fall through to the host's resolver when it is
    // absent.
    testsupport::writeFile(machine_.file("registry.reg"),
                           "Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\QvEmulation]\n"
                           "\"UseHostResolver\"=dword:00000000\n");
    // Covers a trailing comment, a tab, a CRLF ending, an address without a name and one that is
    // not IPv4; the last two yield no entry.
    testsupport::writeFile(machine_.file("drive_c/Windows/System32/drivers/etc/hosts"),
                           "# the management servers\n"
                           "10.1.2.3   cms1 cms1.example.com   # primary\n"
                           "10.1.2.4\tCMS2\r\n"
                           "10.1.2.5\n"
                           "::1 ipv6only\n");
  }

  // Must stay declared before env_, whose initializer takes its path.
  testsupport::TempDir machine_;
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
};

TEST_F(HostLookupTest, NamesResolveFromTheHostsFileWithoutRegardToCase) {
  NetworkSession session;
  EXPECT_TRUE(session.started());
  for (const char* name : {"cms1", "CMS1.example.com", "cms2"}) EXPECT_TRUE(hostNameResolves(name)) << name;
  for (const char* name : {"cms3", "", "ipv6only", "10.1.2.5"}) EXPECT_FALSE(hostNameResolves(name)) << name;
}

TEST_F(HostLookupTest, AnAddressResolvesOnlyWhenANameIsListedForIt) {
  EXPECT_TRUE(hostAddressResolves(ipv4AddressOf("10.1.2.3")));
  EXPECT_TRUE(hostAddressResolves(ipv4AddressOf("10.1.2.4")));
  EXPECT_FALSE(hostAddressResolves(ipv4AddressOf("10.1.2.5")));  // a line without a name
  EXPECT_FALSE(hostAddressResolves(ipv4AddressOf("192.0.2.7")));
}

TEST(HostLookup, AddressesAreReadAsInetAddrReadsThem) {
  // 515 is 2 * 256 + 3, which gives the last two bytes 2 and 3.
  EXPECT_EQ(ipv4AddressOf("10.1.2.3"), ipv4AddressOf("10.1.515"));  // a.b.c: c fills the last 16 bits
  EXPECT_EQ(kInvalidAddress, ipv4AddressOf("cms1"));
  EXPECT_EQ(kInvalidAddress, ipv4AddressOf("1.2.3.4.5"));
  const std::uint32_t address = ipv4AddressOf("10.1.2.3");
  const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
  EXPECT_EQ(10, bytes[0]);  // network byte order
  EXPECT_EQ(3, bytes[3]);
}

}  // namespace
}  // namespace platform
