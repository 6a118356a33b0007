/*
 * Fixes the wording, blank lines and order of the printed report. Results are filled through
 * addResult, message modules are parsed from short texts, and reportOf collects the output in a
 * string to compare or search.
 */
#include "fixagent/report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fixagent {
namespace {

// Repeated here because the report's own rule is in an unnamed namespace and cannot be reached.
const std::string kRule(79, '*');

std::string reportOf(const RepairResults& results, const std::optional<std::string>& server,
                     const platform::MessageModule* messages) {
  std::ostringstream out;
  printReport(results, server, messages, out);
  return out.str();
}

TEST(Report, EachCodeByItsTextOrItsNumber) {
  // Only codes 2 and 3 get a text, so the other two codes must appear as numbers.
  const std::unique_ptr<platform::MessageModule> messages =
      platform::MessageModule::parse("2 Community added.\n3 Read-write community added.\n");
  RepairResults results;
  results.addResult(kReadOnlyCommunityAdded);
  results.addResult(kReadWriteCommunityAdded);
  results.addResult(kWindowsTooOld);
  results.addResult(kNoAgentFound);
  // 0x800F is negative as a signed 16-bit value: 32783 - 65536 = -32753, widened to ffff800f.
  // 0x400E stays positive.
  EXPECT_EQ(kRule + "\n\n"
                "Corvane Repair Tool Results:\n\n"
                "Server name: HOST1\n\n"
                "Overall Status: Major\n\n"
                "Result Text:\n\n"
                "Community added.  Read-write community added.  "
                "Text String number ffff800f (hex) / -32753 (dec) "
                "Text String number 400e (hex) / 16398 (dec) "
                "\n\n" +
                kRule + "\n\n",
            reportOf(results, "HOST1", messages.get()));
}

TEST(Report, WithoutModuleOrServerNameThoseLinesAreLeftOut) {
  RepairResults results;
  results.addResult(kNoAdministratorRights);
  // The code still counts for the status; only its text is missing.
  EXPECT_EQ(kRule + "\n\nCorvane Repair Tool Results:\n\nOverall Status: Major\n\nResult Text:\n\n\n\n" + kRule + "\n\n",
            reportOf(results, std::nullopt, nullptr));
}

TEST(Report, MessageTextsAreCutToTheirBuffer) {
  const std::unique_ptr<platform::MessageModule> messages =
      platform::MessageModule::parse("16 " + std::string(600, 'x') + "\n");
  RepairResults results;
  results.addResult(kNothingToReport);
  // The 512-byte buffer keeps 511 characters and the terminator.
  EXPECT_NE(std::string::npos, reportOf(results, "H", messages.get()).find(std::string(511, 'x') + "  \n\n"));
  EXPECT_EQ(std::string::npos, reportOf(results, "H", messages.get()).find(std::string(512, 'x')));
}

}  // namespace
}  // namespace fixagent
