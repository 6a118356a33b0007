#include "platform/expand_environment.h"

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "testsupport/files.h"

namespace platform {
namespace {

TEST(ExpandEnvironment, ReferencesAsWindowsExpandsThem) {
  testsupport::ScopedEnv drive("QvSystemDrive", "C:");
  testsupport::ScopedEnv profile("QV_PROFILE", "%QvSystemDrive%\\x");
  testsupport::ScopedEnv empty("QV_EMPTY", "");
  testsupport::ScopedEnv missing("QV_MISSING", std::nullopt);
  const struct {
    std::string text, expanded;
  } cases[] = {
      {"%QvSystemDrive%\\Documents and Settings\\ann", "C:\\Documents and Settings\\ann"},
      {"%QVSYSTEMDRIVE%\\a", "C:\\a"},  // names are one in any letter case
      {"%QvSystemDrive%%QvSystemDrive%", "C:C:"},
      {"%QV_PROFILE%", "%QvSystemDrive%\\x"},  // values are not expanded again
      // An empty value removes a variable on Windows, so the reference names none there.
      {"[%QV_EMPTY%]", kWindowsHost ? "[%QV_EMPTY%]" : "[]"},
      {"%QV_MISSING%\\a", "%QV_MISSING%\\a"},
      {"%QV_MISSING%QvSystemDrive%", "%QV_MISSING%QvSystemDrive%"},
      {"100%", "100%"},
      {"a%%b", "a%%b"},
      {"%QvSystemDrive", "%QvSystemDrive"},
      {"no references", "no references"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expanded, expandEnvironmentReferences(c.text)) << c.text;
}

TEST(ExpandEnvironment, LongResultsAreWhole) {
  testsupport::ScopedEnv longValue("QV_LONG", std::string(300, 'v'));
  EXPECT_EQ("C:\\" + std::string(300, 'v') + "\\" + std::string(300, 'v'),
            expandEnvironmentReferences("C:\\%QV_LONG%\\%qv_long%"));
}

}  // namespace
}  // namespace platform
