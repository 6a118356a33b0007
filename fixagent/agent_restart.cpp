#include "fixagent/agent_restart.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fixagent/agent_detection.h"
#include "platform/clock.h"
#include "platform/services.h"

namespace fixagent {
namespace {

using platform::Service;
using platform::ServiceManager;
using platform::ServiceStatus;

constexpr std::uint32_t kSecond = 1000;

std::unique_ptr<Service> openService(ServiceManager& manager, const std::string& name, unsigned long access) {
  std::unique_ptr<Service> service;
  manager.openService(name, access, &service);
  return service;
}

// Asks every agent service to stop, the last of the list first. Returns which of them took
// the request, in list order.
std::vector<bool> stopAgentServices(ServiceManager& manager, const std::vector<std::string>& services) {
  std::vector<bool> stopping(services.size(), false);
  for (size_t i = services.size(); i-- > 0;) {
    std::unique_ptr<Service> service = openService(manager, services[i], platform::kServiceStop);
    ServiceStatus status;
    stopping[i] = service != nullptr && service->control(platform::kControlStop, &status) == platform::kErrorSuccess;
  }
  return stopping;
}

// Sends the home page's service its reload code and waits, a minute at most, while it
// starts up again.
void reloadHomePage() {
  std::unique_ptr<ServiceManager> manager;
  if (ServiceManager::open(platform::kScManagerConnect, &manager) != platform::kErrorSuccess) return;
  std::unique_ptr<Service> service =
      openService(*manager, kHomePageService,
                  platform::kServiceUserDefinedControl | platform::kServiceStop | platform::kServiceStart |
                      platform::kServiceQueryStatus);
  ServiceStatus status;
  if (service == nullptr || service->control(kHomePageReloadControl, &status) != platform::kErrorSuccess) return;
  for (int i = 0; i < 60 && status.state == platform::kServiceStartPending; ++i) {
    platform::sleepMilliseconds(kSecond);
    if (service->queryStatus(&status) != platform::kErrorSuccess) break;
  }
}

// Waits, one second a pass, until every service that took the stop request has stopped.
// Returns the number of passes made: kStopWaitPasses when some never stopped.
int waitUntilStopped(ServiceManager& manager, const std::vector<std::string>& services, std::vector<bool> waiting) {
  int passes = 0;
  for (; passes < kStopWaitPasses; ++passes) {
    platform::sleepMilliseconds(kSecond);
    for (size_t i = 0; i < services.size(); ++i) {
      if (!waiting[i]) continue;
      std::unique_ptr<Service> service = openService(manager, services[i], platform::kServiceInterrogate);
      if (service == nullptr) continue;
      ServiceStatus status;
      const long answer = service->control(platform::kControlInterrogate, &status);
      if (answer == platform::kErrorServiceNotActive ||
          (answer == platform::kErrorSuccess && status.state == platform::kServiceStopped)) {
        waiting[i] = false;
      }
    }
    if (std::none_of(waiting.begin(), waiting.end(), [](bool w) { return w; })) break;
  }
  return passes;
}

// Starts a service and waits while it starts, as long as its check point keeps advancing
// within its wait hint.
void startService(ServiceManager& manager, const std::string& name) {
  std::unique_ptr<Service> service =
      openService(manager, name, platform::kServiceStart | platform::kServiceQueryStatus);
  ServiceStatus status;
  if (service == nullptr || service->start() != platform::kErrorSuccess ||
      service->queryStatus(&status) != platform::kErrorSuccess) {
    return;
  }
  std::uint32_t lastProgress = platform::tickCount();
  unsigned long lastCheckPoint = status.checkPoint;
  while (status.state == platform::kServiceStartPending) {
    // A tenth of the wait hint, but no less than a second and no more than ten.
    platform::sleepMilliseconds(std::clamp<std::uint32_t>(static_cast<std::uint32_t>(status.waitHint / 10), kSecond,
                                                          10 * kSecond));
    if (service->queryStatus(&status) != platform::kErrorSuccess) return;
    if (status.checkPoint > lastCheckPoint) {
      lastProgress = platform::tickCount();
      lastCheckPoint = status.checkPoint;
    } else if (platform::tickCount() - lastProgress > status.waitHint) {
      return;  // no progress within the wait hint: it is left to start on its own
    }
  }
}

// Returns whether the storage array configuration service runs.
bool storageServiceRuns(ServiceManager& manager) {
  std::unique_ptr<Service> service = openService(manager, kStorageService, platform::kServiceInterrogate);
  ServiceStatus status;
  return service != nullptr && service->control(platform::kControlInterrogate, &status) == platform::kErrorSuccess &&
         status.state == platform::kServiceRunning;
}

}  // namespace

void restartAgentServices(int agentFlags, const AgentConfiguration& configuration, RepairResults* results) {
  std::unique_ptr<ServiceManager> manager;
  if (ServiceManager::open(platform::kScManagerAllAccess, &manager) != platform::kErrorSuccess) {
    results->addResult(kAgentServicesNotStopped);
    return;
  }
  const std::vector<std::string>& services = configuration.agentServices;
  std::vector<bool> stopping(services.size(), false);
  if (agentFlags & kRestartWeb) stopping = stopAgentServices(*manager, services);
  if (agentFlags & kRestartHomedeck) reloadHomePage();

  int passes = 0;
  if (std::any_of(stopping.begin(), stopping.end(), [](bool s) { return s; })) {
    passes = waitUntilStopped(*manager, services, stopping);
    if (passes == kStopWaitPasses) results->addResult(kAgentServicesNotStopped);
  }
  if (agentFlags & kRestartWeb) {
    for (size_t i = 0; i < services.size(); ++i) {
      if (stopping[i]) startService(*manager, services[i]);
    }
  }
  const bool storageRuns = storageServiceRuns(*manager);
  if (storageRuns) results->addResult(kStorageServiceRunning);
  if (passes < kStopWaitPasses && !storageRuns) results->addResult(kAgentServicesRestarted);
}

}  // namespace fixagent
