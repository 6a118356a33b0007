#include "fixagent/repair_results.h"

namespace fixagent {

void RepairResults::addResult(ResultCode code, const std::optional<std::string>& text) {
  // A run records a handful of codes; the slots are a limit of the file format, never
  // overrun.
  if (codes_.size() == kResultCodeSlots) return;
  codes_.push_back(code);
  if (severityOf(code) > overallSeverity_) overallSeverity_ = severityOf(code);
  if (text && text->size() + 1 < kResultTextSpace - texts_.size()) {
    texts_ += *text;
    texts_.push_back('\0');
  }
}

std::string RepairResults::fileBytes() const {
  std::string bytes(kResultHeaderSize, '\0');
  bytes[0] = static_cast<char>(overallSeverity_);
  bytes[15] = static_cast<char>(codes_.size());
  for (ResultCode code : codes_) {
    bytes.push_back(static_cast<char>(code & 0xff));
    bytes.push_back(static_cast<char>(code >> 8));
  }
  return bytes + texts_;
}

const char* severityName(int severity) {
  static const char* const kNames[] = {"Normal", "Minor", "Major", "Other"};
  return kNames[severity & 3];
}

}  // namespace fixagent
