// The results of one run: the codes the repair steps recorded, in order, with the texts
// some of them carry, and the highest severity among them.
//
// The result file is this record's bytes: a 16-byte header (the overall severity at byte
// 0, the number of codes as a signed byte at byte 15), the codes as 16-bit little-endian
// numbers, then the texts, each with its NUL, directly behind the last code. The format
// has room for 100 codes and 500 text bytes.
#ifndef QV_FIXAGENT_REPAIR_RESULTS_H_
#define QV_FIXAGENT_REPAIR_RESULTS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "fixagent/result_codes.h"

namespace fixagent {

inline constexpr size_t kResultCodeSlots = 100;
inline constexpr size_t kResultTextSpace = 500;
inline constexpr size_t kResultHeaderSize = 16;

class RepairResults {
 public:
  // Records code, and text with it when one is given and there is room for it: the text
  // and its NUL must leave at least one byte of the text space free, otherwise the text is
  // dropped and the code kept.
  void addResult(ResultCode code, const std::optional<std::string>& text = std::nullopt);

  const std::vector<ResultCode>& codes() const { return codes_; }
  // The highest severity of all recorded codes (kNormal when there is none).
  int overallSeverity() const { return overallSeverity_; }
  // The recorded texts, each followed by its NUL, in the order recorded.
  const std::string& texts() const { return texts_; }

  // Returns the bytes of the result file.
  std::string fileBytes() const;

 private:
  std::vector<ResultCode> codes_;
  std::string texts_;
  int overallSeverity_ = kNormal;
};

// Returns the name the report gives severity: "Normal", "Minor", "Major" or "Other".
const char* severityName(int severity);

}  // namespace fixagent

#endif  // QV_FIXAGENT_REPAIR_RESULTS_H_
