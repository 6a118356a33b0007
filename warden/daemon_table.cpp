/*
 * Maps daemon names to Java classes and heap sizes, and builds a QvWarden from the matching row.
 * Most rows carry their heap figures or leave the defaults alone, while the domain manager's are
 * read from a settings file each time it is created.
 */
#include "warden/daemon_table.h"

#include <cstdio>

#include "launcher/qvdebug.h"
#include "platform/paths.h"
#include "warden/heap_settings.h"

namespace {

struct DaemonRow {
  const char* name;
  const char* javaClass;
  bool fixedHeap;  // false: the launcher's defaults, or for the application server its settings
  // Same order as setHeap's arguments; the zeros in rows without a fixed heap are never passed on.
  int heapMax, heapMin, newSpace;
};

const char kDomainManager[] = "qvdomainmgr";

const DaemonRow kDaemons[] = {
    {"qvrune", "com/corvane/qv/rune/QvRUNEImpl", true, 98, 16, 4},
    {"qvinventory", "com/corvane/qv/core/tools/datacollection/detached/DetachedCollectorService", true, 98, 16, 4},
    {"qvinventoryDMI", "com/corvane/qv/core/tools/datacollection/detached/DetachedCollectorServiceDMI", true, 98, 16,
     4},
    {"qvagent", "com/corvane/qv/rune/sshClient/QvAgentDaemon", false, 0, 0, 0},
    {kDomainManager, "org/jboss/Main", false, 0, 0, 0},
};

void readDomainManagerHeap(QvWarden& daemon) {
  HeapSizes sizes;
  const std::string sep(1, platform::kDirSeparator);
  std::string path = "%b" + sep + "config" + sep + "globalsettings.props";
  // Must run before fopen, since the path still begins with the %b placeholder.
  daemon.insertInstallDir(path);
  if (std::FILE* file = std::fopen(path.c_str(), "r")) {
    readHeapSettings(file, &sizes);
    std::fclose(file);
  }
  // Also reached when the file cannot be opened; sizes then holds its initial values.
  daemon.setHeap(sizes.max, sizes.min, sizes.newSpace);
}

}  // namespace

std::unique_ptr<QvWarden> createDaemon(const std::string& name) {
  DBG_ENTER("QvWarden::createDaemon");
  // Stays null when no row matches, so callers must check the result.
  std::unique_ptr<QvWarden> daemon;
  for (const DaemonRow& row : kDaemons) {
    if (name != row.name) continue;
    daemon = std::make_unique<QvWarden>(row.name, row.javaClass);
    if (row.fixedHeap) daemon->setHeap(row.heapMax, row.heapMin, row.newSpace);
    if (name == kDomainManager) readDomainManagerHeap(*daemon);
    break;
  }
  DBG_LEAVE("QvWarden::createDaemon");
  return daemon;
}

std::vector<std::string> daemonNames() {
  std::vector<std::string> names;
  for (const DaemonRow& row : kDaemons) names.emplace_back(row.name);
  return names;
}
