// The service control manager of the emulated machine.
#include "platform/services.h"

#include "platform/emulation_knobs_posix.h"

namespace platform {
namespace {

// Rights an ordinary user is granted on the manager: connect, enumerate, query the lock
// status, and the generic read right.
constexpr unsigned long kUserManagerRights = 0x0001 | 0x0004 | 0x0010 | 0x20000;

bool callerIsAdministrator() { return emulationDword("", "Administrator", 1) != 0; }

}  // namespace

ServiceManager::ServiceManager() = default;
ServiceManager::~ServiceManager() = default;

long ServiceManager::open(unsigned long access, std::unique_ptr<ServiceManager>* manager) {
  manager->reset();
  if ((access & ~kUserManagerRights) != 0 && !callerIsAdministrator()) return kErrorAccessDenied;
  manager->reset(new ServiceManager());
  return kErrorSuccess;
}

}  // namespace platform
