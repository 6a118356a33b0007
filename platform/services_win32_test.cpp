// The Win32 side of the service control manager, on the machine's own services (under
// Wine in the Windows build, whose RPC service is always installed).
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/services.h"
#include "testsupport/files.h"

namespace platform {
namespace {

class ServicesWin32Test : public ::testing::Test {
 protected:
  // The real machine, whatever the environment of the test run says.
  testsupport::ScopedEnv noMachine_{"QV_MACHINE", std::nullopt};
};

TEST_F(ServicesWin32Test, OpensAnInstalledServiceAndNoOther) {
  std::unique_ptr<ServiceManager> manager;
  ASSERT_EQ(kErrorSuccess, ServiceManager::open(kScManagerConnect, &manager));
  ASSERT_NE(nullptr, manager);
  std::unique_ptr<Service> service;
  EXPECT_EQ(kErrorServiceDoesNotExist, manager->openService("QvNoSuchService", kServiceQueryStatus, &service));
  EXPECT_EQ(nullptr, service);
  ASSERT_EQ(kErrorSuccess, manager->openService("rpcss", kServiceQueryStatus, &service));  // any letter case
  ASSERT_NE(nullptr, service);

  ServiceStatus status;
  ASSERT_EQ(kErrorSuccess, service->queryStatus(&status));
  EXPECT_GE(status.state, kServiceStopped);
  EXPECT_LE(status.state, 7u);  // SERVICE_PAUSED, the last state there is
  if (status.state == kServiceRunning) {
    EXPECT_NE(0u, status.processId);
  }
}

TEST_F(ServicesWin32Test, ARunningServiceAnswersAsOne) {
  std::unique_ptr<ServiceManager> manager;
  ASSERT_EQ(kErrorSuccess, ServiceManager::open(kScManagerConnect, &manager));
  std::unique_ptr<Service> service;
  ASSERT_EQ(kErrorSuccess,
            manager->openService("RpcSs", kServiceQueryStatus | kServiceInterrogate | kServiceStart, &service));
  ServiceStatus status;
  ASSERT_EQ(kErrorSuccess, service->queryStatus(&status));
  if (status.state != kServiceRunning) GTEST_SKIP() << "RpcSs is not running here (state " << status.state << ")";

  EXPECT_EQ(kErrorServiceAlreadyRunning, service->start());
  ServiceStatus interrogated;
  ASSERT_EQ(kErrorSuccess, service->control(kControlInterrogate, &interrogated));
  EXPECT_EQ(kServiceRunning, interrogated.state);
  EXPECT_EQ(status.processId, interrogated.processId);
  // Asked for without the right: refused before the service hears of it.
  EXPECT_EQ(kErrorAccessDenied, service->control(kControlStop, &interrogated));
}

}  // namespace
}  // namespace platform
