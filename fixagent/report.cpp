#include "fixagent/report.h"

#include <cstdint>
#include <cstdio>

#include "platform/accounts.h"

namespace fixagent {
namespace {

// Message texts are loaded into a buffer of this many bytes.
constexpr size_t kMessageBufferSize = 512;
// GetComputerNameA's buffer: a longer name cannot be read.
constexpr size_t kServerNameBufferSize = 16;

const std::string kRule(79, '*');

// A code the module has no text for is shown by its number, as a signed 16-bit value.
std::string codeNumberText(ResultCode code) {
  const std::int32_t widened = static_cast<std::int16_t>(code);
  char text[64];
  std::snprintf(text, sizeof text, "Text String number %x (hex) / %d (dec) ", static_cast<unsigned>(widened), widened);
  return text;
}

}  // namespace

void printReport(const RepairResults& results, const std::optional<std::string>& serverName,
                 const platform::MessageModule* messages, std::ostream& out) {
  out << kRule << "\n\n";
  out << "Corvane Repair Tool Results:\n\n";
  if (serverName) out << "Server name: " << *serverName << "\n\n";
  out << "Overall Status: " << severityName(results.overallSeverity()) << "\n\n";
  out << "Result Text:\n\n";
  if (messages != nullptr) {
    for (ResultCode code : results.codes()) {
      std::string text;
      if (messages->loadString(code, kMessageBufferSize, &text) > 0) {
        out << text << "  ";
      } else {
        out << codeNumberText(code);
      }
    }
  }
  out << "\n\n" << kRule << "\n\n";
}

std::optional<std::string> reportServerName() {
  std::string name;
  if (platform::getComputerName(&name) != platform::kErrorSuccess || name.size() >= kServerNameBufferSize) {
    return std::nullopt;
  }
  return name;
}

}  // namespace fixagent
