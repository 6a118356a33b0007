/*
 * Checks the look-up by name, its refusals, and the agreement between the table and the list of
 * names the install step lays out. The tests work on findCommand and commandNames alone, so no
 * Java virtual machine is started.
 */
#include "shell/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

TEST(CommandTable, FindsRowsInAnyLetterCase) {
  struct Case {
    const char* typed;
    const char* name;
    const char* javaClass;
  } cases[] = {
      {"qvnode", "qvnode", "com/corvane/qv/cli/QvCommandDispatcher"},
      {"QVUSER", "qvuser", "com/corvane/qv/cli/QvCommandDispatcher"},
      {"qvDbGui", "qvdbgui", "com/corvane/qv/gui/debug_gui/QvDebugMain"},
      {"vantorix", "vantorix", "com/corvane/qv/config/QvRC"},
      {"qvversion", "qvversion", "com/corvane/qv/utilities/version/QvVersion"},
      {"qvinventory", "qvinventory", "com/corvane/qv/core/tools/datacollection/detached/DetachedCollectorService"},
      {"qvlog", "qvlog", "com/corvane/qv/cli/QvAuxillaryDispatcher"},
      {"qvvtb", "qvvtb", "com/corvane/qv/visualtoolbuilder/TBGuiDriver"},
      {"qvinit", "qvinit", "com/corvane/qv/config/QvInit"},
      {"qvgethostname", "qvgethostname", "com/corvane/qv/utilities/QvGetHostName"},
      {"QvMakeKeys", "qvmakekeys", "com/corvane/qv/utilities/authenticate/QvKeyPairGen"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QvCMD> command = findCommand(c.typed);
    // Stops the test here on a miss, since the next lines dereference the command.
    ASSERT_NE(nullptr, command) << c.typed;
    EXPECT_EQ(c.name, command->getName());
    EXPECT_EQ(c.javaClass, command->getClassToLoad());
  }
}

// Near misses of real names: a trailing blank, an extra letter, and "qvnode" with 294 more
// characters, which the cut to 255 shortens but never back to "qvnode".
TEST(CommandTable, UnknownNamesFindNothing) {
  for (const std::string& name : {std::string("qvshell"), std::string("qvwarden"), std::string(""),
                                  std::string("qvnode "), std::string("qvnodes"), std::string("qvrune"),
                                  std::string("qvnode") + std::string(294, 'x'), std::string(300, 'q')}) {
    EXPECT_EQ(nullptr, findCommand(name)) << name;
  }
}

TEST(CommandTable, InstallStepLaysOutEveryTableName) {
  const std::vector<std::string> names = commandNames();
  // 17 dispatch rows, 8 tool rows, 8 auxiliary rows and the last 3 make 36; a row added to the
  // table changes this number.
  EXPECT_EQ(36u, names.size());
  EXPECT_EQ(names.size(), std::set<std::string>(names.begin(), names.end()).size()) << "names are unique";
  std::vector<std::string> installed;
  std::stringstream list(QVSHELL_INSTALLED_NAMES);
  for (std::string name; std::getline(list, name, ',');) installed.push_back(name);
  // Compares the order as well as the names, so the comma-separated install list must follow the
  // table row by row.
  EXPECT_EQ(names, installed);
}

}  // namespace
