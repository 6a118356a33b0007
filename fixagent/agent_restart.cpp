#include "fixagent/agent_restart.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fixagent/agent_detection.h"
#include "fixagent/service_control.h"
#include "platform/clock.h"
#include "platform/services.h"

namespace fixagent {
namespace {

using platform::Service;
using platform::ServiceManager;
using platform::ServiceStatus;

// How many times the home page's service is asked for its status while it starts again.
constexpr int kReloadWaitPolls = 60;

// Asks every agent service to stop, the last of the list first. Returns which of them took
// the request, in list order.
std::vector<bool> stopAgentServices(ServiceManager& manager, const std::vector<std::string>& services) {
  std::vector<bool> stopping(services.size(), false);
  for (size_t i = services.size(); i-- > 0;) {
    stopping[i] = requestStop(manager, services[i]);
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
  for (int i = 0; i < kReloadWaitPolls && status.state == platform::kServiceStartPending; ++i) {
    platform::sleepMilliseconds(kServicePollMilliseconds);
    if (service->queryStatus(&status) != platform::kErrorSuccess) break;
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
      if (stopping[i]) startAndWait(*manager, services[i]);
    }
  }
  const bool storageRuns = storageServiceRuns(*manager);
  if (storageRuns) results->addResult(kStorageServiceRunning);
  if (passes < kStopWaitPasses && !storageRuns) results->addResult(kAgentServicesRestarted);
}

}  // namespace fixagent
