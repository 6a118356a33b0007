// Which of the web management products are installed: the web agent and the management
// home page, each known by its configuration file. The answer travels between the web
// repair steps as agent flags, which those steps extend with what must be restarted.
#ifndef QV_FIXAGENT_AGENT_DETECTION_H_
#define QV_FIXAGENT_AGENT_DETECTION_H_

namespace fixagent {

// Agent flags.
inline constexpr int kAgentWeb = 1;        // the web agent's configuration file exists
inline constexpr int kRestartWeb = 2;      // the web agent services must be restarted
inline constexpr int kAgentHomedeck = 4;   // the home page's configuration file exists
inline constexpr int kRestartHomedeck = 8; // the home page service must be sent its control code

// Configuration files, below the system drive. The web agent's older file counts for
// detection only.
inline constexpr const char* kWebAgentConfiguration = "\\quinta\\wbem\\homepage\\qtrwebagx.ini";
inline constexpr const char* kOlderWebAgentConfiguration = "\\quinta\\wbem\\homepage\\qtrwebag.ini";
inline constexpr const char* kHomePageConfiguration = "\\corvane\\homedeck\\conf\\hdzpd.xml";

// Returns kAgentWeb and kAgentHomedeck for the products whose configuration file can be
// opened for reading, or is there but failed to read.
int detectAgents();

}  // namespace fixagent

#endif  // QV_FIXAGENT_AGENT_DETECTION_H_
