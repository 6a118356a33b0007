/*
 * Checks the replacement of the program's name on literal paths, through the two-argument form, so
 * the result does not depend on where the test itself runs.
 */
#include "fixagent/tool_files.h"

#include <gtest/gtest.h>

namespace fixagent {
namespace {

TEST(ToolFiles, TheProgramsNameGivesWayToTheFilesName) {
  struct Case {
    const char* executable;
    std::optional<std::string> input;
  };
#ifdef _WIN32
  // The third path holds the name twice and only the one after the last separator may change. The
  // last has no separator, so its search starts at 0.
  const Case cases[] = {
      {"C:\\qv\\bin\\fixagent.exe", "C:\\qv\\bin\\fixagent.xml"},
      {"C:\\QV\\bin\\FIXAGENT.EXE", "C:\\QV\\bin\\fixagent.xml"},  // the directory keeps its letter case
      {"C:\\fixagent.exe\\bin\\fixagent.exe", "C:\\fixagent.exe\\bin\\fixagent.xml"},
      {"C:\\fixagent\\bin\\repair.exe", std::nullopt},
      {"fixagent.exe", "fixagent.xml"},
  };
#else
  const Case cases[] = {
      {"/opt/qv/bin/fixagent", "/opt/qv/bin/fixagent.xml"},
      {"/opt/QV/bin/FixAgent", "/opt/QV/bin/fixagent.xml"},  // the directory keeps its letter case
      {"/opt/fixagent/bin/fixagent", "/opt/fixagent/bin/fixagent.xml"},
      {"/opt/fixagent/bin/repair", std::nullopt},
      {"fixagent", "fixagent.xml"},
  };
#endif
  for (const Case& c : cases) EXPECT_EQ(c.input, toolFilePath(c.executable, kInputFileName)) << c.executable;
}

}  // namespace
}  // namespace fixagent
