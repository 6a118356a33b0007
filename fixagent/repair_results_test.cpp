/*
 * Pins the byte layout and the limits of the result record through its public calls alone: codes
 * go in through addResult and are read back as severity, texts or file bytes. Each test starts
 * from a fresh record, because severity, used slots and used text space build up from call to
 * call.
 */
#include "fixagent/repair_results.h"

#include <gtest/gtest.h>

namespace fixagent {
namespace {

using namespace std::string_literals;

TEST(RepairResults, TheResultFileHoldsHeaderCodesAndTextsBehindThem) {
  RepairResults results;
  results.addResult(kPasswordEntryWritten, "ann");
  results.addResult(kHomePermissionsSet, "ann");
  results.addResult(kSshNotRestarted);
  EXPECT_EQ(kMajor, results.overallSeverity());
  // The leading 2 is kMajor, from 0x8034 >> 14, and the 3 at byte 15 counts the codes. The s
  // suffix keeps NULs inside a literal, where a plain C string would end.
  EXPECT_EQ("\x02"s + std::string(14, '\0') + "\x03" + "\x11\x00\x15\x00\x34\x80"s + "ann\0ann\0"s,
            results.fileBytes());
}

TEST(RepairResults, TheOverallSeverityIsTheHighestRecorded) {
  RepairResults results;
  EXPECT_EQ(kNormal, results.overallSeverity());
  results.addResult(kNoAgentFound);
  EXPECT_EQ(kMinor, results.overallSeverity());
  // A normal code after a minor one must not lower the maximum.
  results.addResult(kReadOnlyCommunityAdded);
  EXPECT_EQ(kMinor, results.overallSeverity());
  results.addResult(0xC001);
  EXPECT_EQ(kOther, results.overallSeverity());
  EXPECT_STREQ("Other", severityName(results.overallSeverity()));
}

TEST(RepairResults, TextsThatDoNotFitAreDroppedAndTheirCodesKept) {
  RepairResults results;
  results.addResult(kPasswordEntryWritten, std::string(300, 'a'));  // 301 bytes used
  results.addResult(kPasswordEntryWritten, std::string(198, 'b'));  // 199 + 1 == 500 - 301: no room
  results.addResult(kPasswordEntryWritten, std::string(197, 'c'));  // leaves one byte free
  results.addResult(kPasswordEntryWritten, "");                     // 1 byte: none to spare
  EXPECT_EQ(4u, results.codes().size());
  EXPECT_EQ(std::string(300, 'a') + '\0' + std::string(197, 'c') + '\0', results.texts());
  // Four codes take 8 bytes, and the kept texts 301 + 198 = 499.
  EXPECT_EQ(kResultHeaderSize + 8 + 499, results.fileBytes().size());
}

TEST(RepairResults, CodesBeyondTheHundredSlotsAreNotRecorded) {
  RepairResults results;
  for (int i = 0; i < 120; ++i) results.addResult(kTrapDestinationAdded);
  // The loop has filled all 100 slots, so this code is dropped like the loop's last 20.
  results.addResult(kInputMissing);
  EXPECT_EQ(kResultCodeSlots, results.codes().size());
  EXPECT_EQ(100, results.fileBytes()[15]);
}

}  // namespace
}  // namespace fixagent
