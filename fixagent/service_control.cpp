/*
 * Stops and starts services through handles that each call opens for itself, so nothing stays open
 * between calls. requestStop only tells whether the request was taken; waitUntilStopped then finds
 * out by polling whether the services have stopped, and startAndWait brings one up again.
 */
#include "fixagent/service_control.h"

#include <algorithm>
#include <cstdint>

#include "platform/clock.h"

namespace fixagent {
namespace {

using platform::Service;
using platform::ServiceManager;
using platform::ServiceStatus;

}  // namespace

std::unique_ptr<Service> openService(ServiceManager& manager, const std::string& name, unsigned long access) {
  std::unique_ptr<Service> service;
  // The error code is dropped; callers see a failure only as a null pointer.
  manager.openService(name, access, &service);
  return service;
}

bool requestStop(ServiceManager& manager, const std::string& name) {
  std::unique_ptr<Service> service = openService(manager, name, platform::kServiceStop);
  ServiceStatus status;
  return service != nullptr && service->control(platform::kControlStop, &status) == platform::kErrorSuccess;
}

// waiting needs an entry for each name, as both are read with the same index. It is a copy, so the
// caller's marks stay unchanged.
int waitUntilStopped(ServiceManager& manager, const std::vector<std::string>& names, std::vector<bool> waiting) {
  int passes = 0;
  for (; passes < kStopWaitPasses; ++passes) {
    platform::sleepMilliseconds(kServicePollMilliseconds);
    for (size_t i = 0; i < names.size(); ++i) {
      if (!waiting[i]) continue;
      std::unique_ptr<Service> service = openService(manager, names[i], platform::kServiceInterrogate);
      // The mark stays, so the service is tried again in the next pass; one that never opens uses
      // up all 60.
      if (service == nullptr) continue;
      ServiceStatus status;
      const long answer = service->control(platform::kControlInterrogate, &status);
      if (answer == platform::kErrorServiceNotActive ||
          (answer == platform::kErrorSuccess && status.state == platform::kServiceStopped)) {
        waiting[i] = false;
      }
    }
    // Leaving here skips the increment: success in the first pass returns 0 and in the last 59, so
    // 60 always means a timeout.
    if (std::none_of(waiting.begin(), waiting.end(), [](bool w) { return w; })) break;
  }
  return passes;
}

bool startAndWait(ServiceManager& manager, const std::string& name) {
  std::unique_ptr<Service> service =
      openService(manager, name, platform::kServiceStart | platform::kServiceQueryStatus);
  ServiceStatus status;
  // The status is read after the start, as it supplies the first check point and wait hint.
  if (service == nullptr || service->start() != platform::kErrorSuccess ||
      service->queryStatus(&status) != platform::kErrorSuccess) {
    return false;
  }
  std::uint32_t lastProgress = platform::tickCount();
  unsigned long lastCheckPoint = status.checkPoint;
  // A wait hint of 30000 gives pauses of 3000 ms, one of 2000 gives 1000.
  while (status.state == platform::kServiceStartPending) {
    // A tenth of the wait hint, but no less than a second and no more than ten.
    platform::sleepMilliseconds(
        std::clamp<std::uint32_t>(static_cast<std::uint32_t>(status.waitHint / 10), 1000, 10000));
    if (service->queryStatus(&status) != platform::kErrorSuccess) return false;
    // Out of the pending state, check point and wait hint are zero and tell nothing.
    if (status.state != platform::kServiceStartPending) break;
    // Each advance restarts the time limit, so the whole wait has no fixed upper bound.
    if (status.checkPoint > lastCheckPoint) {
      lastProgress = platform::tickCount();
      lastCheckPoint = status.checkPoint;
    } else if (platform::tickCount() - lastProgress > status.waitHint) {
      return false;  // no progress within the wait hint: it is left to start on its own
    }
  }
  return status.state == platform::kServiceRunning;
}

}  // namespace fixagent
