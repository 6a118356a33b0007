#include "platform/system_messages.h"

#include <gtest/gtest.h>

#include "platform/accounts.h"
#include "platform/paths.h"
#include "platform/windows_files.h"

namespace platform {
namespace {

// The system's own texts on Windows; the emulated machine's table holds Windows' texts.
// (Under Wine the system's texts are Wine's, worded otherwise.)
TEST(SystemMessages, WindowsTextsWithoutLineEnd) {
  if (kWindowsHost) {
    for (long code : {kErrorNoneMapped, kErrorFileNotFound, kErrorBadDb, kErrorAccessDenied}) {
      const std::optional<std::string> text = systemErrorText(static_cast<unsigned long>(code));
      ASSERT_TRUE(text.has_value()) << code;
      EXPECT_TRUE(text->ends_with(".")) << code << ": " << *text;
      EXPECT_EQ(std::string::npos, text->find_first_of("\r\n")) << code << ": " << *text;
    }
  } else {
    EXPECT_EQ("No mapping between account names and security IDs was done.", systemErrorText(kErrorNoneMapped));
    EXPECT_EQ("The system cannot find the file specified.", systemErrorText(kErrorFileNotFound));
    EXPECT_EQ("The configuration registry database is corrupt.", systemErrorText(kErrorBadDb));
    EXPECT_EQ("Access is denied.", systemErrorText(kErrorAccessDenied));
  }
  // Every status the file functions answer with can be told in words.
  for (long code : {kErrorPathNotFound, kErrorWriteProtect, kErrorGenFailure, kErrorDiskFull, kErrorAlreadyExists,
                    kErrorFilenameTooLong, kErrorBadNetPath, kErrorInvalidName}) {
    EXPECT_TRUE(systemErrorText(static_cast<unsigned long>(code)).has_value()) << code;
  }
}

TEST(SystemMessages, NetworkManagementAndUnknownCodesHaveNoText) {
  EXPECT_FALSE(systemErrorText(4242).has_value());
  // Windows keeps these in the network library's table, not the system's; Wine's system
  // table holds them too, so there the programs give its text rather than the number.
  if (!kWindowsHost) {
    EXPECT_FALSE(systemErrorText(kNerrUserNotFound).has_value());
    EXPECT_FALSE(systemErrorText(kNerrDcNotFound).has_value());
  }
}

}  // namespace
}  // namespace platform
