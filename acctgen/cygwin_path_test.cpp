/*
 * Compares cygwinPathOf with expected texts: drive paths, paths without a drive, a share, a digit
 * before the colon, and inputs too short to hold a drive.
 */
#include "acctgen/cygwin_path.h"

#include <gtest/gtest.h>

namespace acctgen {
namespace {

TEST(CygwinPathTest, DriveLettersAndBackslashes) {
  const struct {
    std::string windows, cygwin;
  } cases[] = {
      {"C:\\cygwin\\home\\ann", "/cygdrive/C/cygwin/home/ann"},
      {"d:\\homes", "/cygdrive/d/homes"},  // the letter as typed
      {"/home\\vantorixssh", "/home/vantorixssh"},
      {"/home", "/home"},
      {"C:", "/cygdrive/C"},
      {"C:/x\\y", "/cygdrive/C/x/y"},
      {"\\\\server\\share", "//server/share"},
      {"1:\\x", "1:/x"},
      {"C", "C"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.cygwin, cygwinPathOf(c.windows)) << c.windows;
  // Each of the 600 backslashes must give its own slash, so runs are not merged or cut.
  const std::string deep = "C:" + std::string(600, '\\');
  EXPECT_EQ("/cygdrive/C" + std::string(600, '/'), cygwinPathOf(deep));
}

}  // namespace
}  // namespace acctgen
