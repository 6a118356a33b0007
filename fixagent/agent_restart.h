// The restart of the services that read the web management products' files, so that they
// take up the new trust setting, certificate and access list.
#ifndef QV_FIXAGENT_AGENT_RESTART_H_
#define QV_FIXAGENT_AGENT_RESTART_H_

#include "fixagent/agent_configuration.h"
#include "fixagent/repair_results.h"

namespace fixagent {

// The home page's service, sent its own control code when its files changed.
inline constexpr const char* kHomePageService = "HomedeckSvc";
inline constexpr unsigned long kHomePageReloadControl = 128;
// The storage array configuration service, which must not run while the agents restart.
inline constexpr const char* kStorageService = "Stratavol";

// Restarts what agentFlags asks for: the agent services (kRestartWeb), stopped from the
// last of the configured list to the first and started again from the first, and the home
// page's service (kRestartHomedeck).
void restartAgentServices(int agentFlags, const AgentConfiguration& configuration, RepairResults* results);

}  // namespace fixagent

#endif  // QV_FIXAGENT_AGENT_RESTART_H_
