// The daemon launcher's table: daemon name -> Java class and heap sizes.
#ifndef QV_WARDEN_DAEMON_TABLE_H_
#define QV_WARDEN_DAEMON_TABLE_H_

#include <memory>
#include <string>
#include <vector>

#include "warden/qvwarden.h"

// Returns a new daemon object for name (letter case included), with its Java class and heap
// sizes set, or null when the table has no such daemon. The application server (qvdomainmgr)
// takes its heap sizes from the installation's config/globalsettings.props.
std::unique_ptr<QvWarden> createDaemon(const std::string& name);

// Returns every daemon name of the table.
std::vector<std::string> daemonNames();

#endif  // QV_WARDEN_DAEMON_TABLE_H_
