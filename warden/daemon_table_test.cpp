/*
 * Checks the launcher's table from both ends: lookups by exact name give the right Java class or
 * null, and the names listed in QVWARDEN_INSTALLED_NAMES equal the table's names in number and
 * order.
 */
#include "warden/daemon_table.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(DaemonTable, NamesMatchExactly) {
  struct Case {
    const char* name;
    const char* javaClass;  // null: not a daemon
  } cases[] = {
      {"qvrune", "com/corvane/qv/rune/QvRUNEImpl"},
      {"qvinventory", "com/corvane/qv/core/tools/datacollection/detached/DetachedCollectorService"},
      {"qvinventoryDMI", "com/corvane/qv/core/tools/datacollection/detached/DetachedCollectorServiceDMI"},
      {"qvagent", "com/corvane/qv/rune/sshClient/QvAgentDaemon"},
      {"QVRUNE", nullptr},
      {"qvinventorydmi", nullptr},
      {"qvnode", nullptr},
      {"qvwarden", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QvWarden> daemon = createDaemon(c.name);
    if (c.javaClass == nullptr) {
      EXPECT_EQ(nullptr, daemon) << c.name;
    } else {
      // Stops the test on null, since the next two lines dereference the daemon.
      ASSERT_NE(nullptr, daemon) << c.name;
      EXPECT_EQ(c.name, daemon->getName());
      EXPECT_EQ(c.javaClass, daemon->getClassToLoad());
    }
  }
}

TEST(DaemonTable, InstallStepLaysOutEveryDaemonName) {
  std::vector<std::string> installed;
  // The list is split at commas and compared in order, so a daemon added to the table needs its
  // name at the same position here.
  std::stringstream list(QVWARDEN_INSTALLED_NAMES);
  for (std::string name; std::getline(list, name, ',');) installed.push_back(name);
  EXPECT_EQ(daemonNames(), installed);
}

}  // namespace
