// The readable report of a run, printed on standard output: the server's name, the overall
// status, and the message text of each recorded code from the message module.
#ifndef QV_FIXAGENT_REPORT_H_
#define QV_FIXAGENT_REPORT_H_

#include <optional>
#include <ostream>
#include <string>

#include "fixagent/repair_results.h"
#include "platform/message_module.h"

namespace fixagent {

// The name of the message module that holds the texts of the result codes.
inline constexpr const char* kMessageModuleName = "en";

// Writes the report of results to out. Without serverName its line is left out; without
// messages (the module did not load) nothing is printed for the codes.
void printReport(const RepairResults& results, const std::optional<std::string>& serverName,
                 const platform::MessageModule* messages, std::ostream& out);

// Returns the computer's name for the report, or nothing when it cannot be read into the
// 16-byte buffer the report has always used.
std::optional<std::string> reportServerName();

}  // namespace fixagent

#endif  // QV_FIXAGENT_REPORT_H_
