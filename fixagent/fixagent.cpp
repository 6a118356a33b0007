#include "fixagent/fixagent.h"

#include <optional>
#include <string>

#include "fixagent/access_list.h"
#include "fixagent/agent_configuration.h"
#include "fixagent/agent_detection.h"
#include "fixagent/agent_restart.h"
#include "fixagent/preconditions.h"
#include "fixagent/repair_results.h"
#include "fixagent/repair_settings.h"
#include "fixagent/report.h"
#include "fixagent/snmp_repair.h"
#include "fixagent/ssh_repair.h"
#include "fixagent/tool_files.h"
#include "fixagent/trust_repair.h"
#include "platform/message_module.h"
#include "platform/windows_files.h"

namespace fixagent {
namespace {

// Reads the input file into *settings. Returns false, having recorded what is missing
// when there is something to record, when nothing is to be repaired.
bool readInput(RepairSettings* settings, RepairResults* results) {
  const std::optional<std::string> path = toolFilePath(kInputFileName);
  if (!path) return false;
  std::string input;
  if (platform::readWholeFile(*path, &input) != platform::kErrorSuccess) {
    results->addResult(kInputMissing);
    return false;
  }
  *settings = readRepairSettings(input);
  if (!settings->anyFound()) {
    results->addResult(kInputMissing);
    return false;
  }
  return true;
}

void runRepairs(RepairSettings& settings, RepairResults* results) {
  if (settings.sshMode != kSshNone) repairSsh(settings, results);
  int agents = detectAgents();
  if (agents == 0) {
    results->addResult(kNoAgentFound);
    return;
  }
  const AgentConfiguration configuration = loadAgentConfiguration();
  const bool certificateInstalled = repairTrust(settings, &agents, results);
  const bool accessListUpdated = (agents & kAgentWeb) && repairAccessList(settings, configuration, &agents, results);
  repairSnmp(settings.community, &settings.snmpHosts, settings.snmpMode, results);
  if (certificateInstalled || accessListUpdated) restartAgentServices(agents, configuration, results);
}

// Writes the result file and then the completion marker, each replacing an older one
// whole, so that a reader never meets half a result file.
void writeResultFiles(const RepairResults& results) {
  const std::optional<std::string> resultFile = toolFilePath(kResultFileName);
  const std::optional<std::string> marker = toolFilePath(kCompletionMarkerName);
  if (!resultFile || !marker) return;
  platform::replaceFileContent(*resultFile, results.fileBytes());
  // The marker tells the server the run is over, also when the result file could not be
  // written.
  platform::replaceFileContent(*marker, "");
}

}  // namespace

int runFixagent(std::ostream& out) {
  RepairResults results;
  RepairSettings settings;
  if (checkAdministratorRights(&results) && checkNoInstallationRunning(&results) && checkWindowsVersion(&results) &&
      readInput(&settings, &results)) {
    runRepairs(settings, &results);
  }
  if (results.codes().empty()) results.addResult(kNothingToReport);
  writeResultFiles(results);
  const std::unique_ptr<platform::MessageModule> messages = platform::MessageModule::load(kMessageModuleName);
  printReport(results, reportServerName(), messages.get(), out);
  return 0;
}

}  // namespace fixagent
