// Stopping and starting services the way the repairs restart them: stop requests, a wait
// of one-second passes until they have stopped, and a start that waits while the service
// makes progress.
#ifndef QV_FIXAGENT_SERVICE_CONTROL_H_
#define QV_FIXAGENT_SERVICE_CONTROL_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"

namespace fixagent {

// How many one-second passes a restart waits for services to stop.
inline constexpr int kStopWaitPasses = 60;
// The pause between two looks at a service that is stopping or starting.
inline constexpr std::uint32_t kServicePollMilliseconds = 1000;

// Returns the service called name opened with access, or null when it cannot be opened.
std::unique_ptr<platform::Service> openService(platform::ServiceManager& manager, const std::string& name,
                                               unsigned long access);

// Asks the service called name to stop. Returns whether it took the request.
bool requestStop(platform::ServiceManager& manager, const std::string& name);

// Waits, one second a pass, until every service of names marked in waiting reports that
// it has stopped (or is not active). Returns the number of passes made: kStopWaitPasses
// when some never stopped.
int waitUntilStopped(platform::ServiceManager& manager, const std::vector<std::string>& names,
                     std::vector<bool> waiting);

// Starts the service called name and waits while it starts, as long as its check point
// keeps advancing within its wait hint. Returns whether it was started and runs now.
bool startAndWait(platform::ServiceManager& manager, const std::string& name);

}  // namespace fixagent

#endif  // QV_FIXAGENT_SERVICE_CONTROL_H_
