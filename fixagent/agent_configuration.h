// What belongs to the installation rather than to the program: the names of the
// management agent services that read the web agent's files, and the default verification
// hashes of the access list's two built-in accounts.
//
// The defaults are here, in one place; an installation changes them without a rebuild in
// the optional file fixagent.cfg beside the program (see README.md):
//
//   AgentServices=Name1,Name2,...      the services in the order they restart
//   AnonymousVerifyHash=<32 hex digits>
//   LoginVerifyHash=<32 hex digits>
#ifndef QV_FIXAGENT_AGENT_CONFIGURATION_H_
#define QV_FIXAGENT_AGENT_CONFIGURATION_H_

#include <string>
#include <vector>

namespace fixagent {

inline constexpr const char* kAgentConfigurationFileName = "fixagent.cfg";

struct AgentConfiguration {
  // The agent services, in list order: stopped from the last to the first, started from
  // the first to the last.
  std::vector<std::string> agentServices;
  // Verification hashes of the default access list's records 0 ("anonymous") and 1
  // ("login in progress...").
  std::string anonymousVerifyHash;
  std::string loginVerifyHash;
};

// Returns the built-in configuration.
AgentConfiguration defaultAgentConfiguration();

// Returns the default configuration with what the text of a configuration file sets:
// "Name=value" lines; lines that are empty, start with "#" or ";", or name nothing known
// are skipped, and so is a hash that is not 32 hexadecimal digits or an empty service list.
AgentConfiguration parseAgentConfiguration(const std::string& text);

// Returns the configuration of this installation: the file beside the program when there
// is one, else the defaults.
AgentConfiguration loadAgentConfiguration();

}  // namespace fixagent

#endif  // QV_FIXAGENT_AGENT_CONFIGURATION_H_
