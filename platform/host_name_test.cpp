/*
 * Runs localHostName on the real host, so no expected name is spelled out: one test checks form
 * and repeatability, the other, on POSIX hosts, compares with uname.
 */
#include "platform/host_name.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#ifndef _WIN32
#include <sys/utsname.h>
#endif

namespace platform {
namespace {

TEST(LocalHostName, IsAPlainStableName) {
  HostNameError error;
  const std::optional<std::string> name = localHostName(&error);
  ASSERT_TRUE(name.has_value()) << "failure " << static_cast<int>(error.failure) << " code " << error.code;
  EXPECT_FALSE(name->empty());
  // The unsigned char matters: isgraph is undefined for negative values other than EOF. A blank
  // fails too.
  for (unsigned char c : *name) EXPECT_TRUE(std::isgraph(c)) << "byte " << int(c) << " in " << *name;
  EXPECT_EQ(name, localHostName(&error));
}

#ifndef _WIN32
TEST(LocalHostName, IsTheKernelsNodeName) {
  utsname host;
  ASSERT_EQ(0, uname(&host));
  HostNameError error;
  EXPECT_EQ(std::string(host.nodename), localHostName(&error).value_or("<none>"));
}
#endif

}  // namespace
}  // namespace platform
