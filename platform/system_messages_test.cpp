#include "platform/system_messages.h"

#include <gtest/gtest.h>

#include "platform/accounts.h"
#include "platform/windows_files.h"

namespace platform {
namespace {

TEST(SystemMessages, WindowsTextsWithoutLineEnd) {
  EXPECT_EQ("No mapping between account names and security IDs was done.", systemErrorText(kErrorNoneMapped));
  EXPECT_EQ("The system cannot find the file specified.", systemErrorText(kErrorFileNotFound));
  EXPECT_EQ("The configuration registry database is corrupt.", systemErrorText(kErrorBadDb));
  EXPECT_EQ("Access is denied.", systemErrorText(kErrorAccessDenied));
  // Every status the file functions answer with can be told in words.
  for (long code : {kErrorPathNotFound, kErrorWriteProtect, kErrorGenFailure, kErrorDiskFull, kErrorAlreadyExists,
                    kErrorFilenameTooLong, kErrorBadNetPath, kErrorInvalidName}) {
    EXPECT_TRUE(systemErrorText(static_cast<unsigned long>(code)).has_value()) << code;
  }
}

TEST(SystemMessages, NetworkManagementAndUnknownCodesHaveNoText) {
  EXPECT_FALSE(systemErrorText(kNerrUserNotFound).has_value());
  EXPECT_FALSE(systemErrorText(kNerrDcNotFound).has_value());
  EXPECT_FALSE(systemErrorText(4242).has_value());
}

}  // namespace
}  // namespace platform
