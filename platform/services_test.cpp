#include "platform/services.h"

#include <gtest/gtest.h>

#include "testsupport/files.h"

namespace platform {
namespace {

class ServiceManagerTest : public ::testing::Test {
 protected:
  void writeRegistry(const std::string& emulation) {
    testsupport::writeFile(machine_.file("registry.reg"),
                           "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\QvEmulation]\n" +
                               emulation);
  }

  testsupport::TempDir machine_;
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
};

TEST_F(ServiceManagerTest, AnAdministratorGetsFullAccess) {
  std::unique_ptr<ServiceManager> manager;
  for (const char* emulation : {"", "\"Administrator\"=dword:00000001\n"}) {
    writeRegistry(emulation);
    EXPECT_EQ(kErrorSuccess, ServiceManager::open(kScManagerAllAccess, &manager)) << emulation;
    EXPECT_NE(nullptr, manager);
  }
}

TEST_F(ServiceManagerTest, AnOrdinaryUserMayOnlyConnect) {
  writeRegistry("\"Administrator\"=dword:00000000\n");
  std::unique_ptr<ServiceManager> manager;
  EXPECT_EQ(kErrorAccessDenied, ServiceManager::open(kScManagerAllAccess, &manager));
  EXPECT_EQ(nullptr, manager);
  EXPECT_EQ(kErrorSuccess, ServiceManager::open(kScManagerConnect, &manager));
  EXPECT_NE(nullptr, manager);
}

}  // namespace
}  // namespace platform
