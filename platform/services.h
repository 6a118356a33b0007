// The Windows service control manager.
//
// Opening the manager with full access is what only an administrator may do, so callers
// also use it to learn whether they run with administrator rights. Operations answer with
// the status codes of their Win32 namesakes (OpenSCManagerA ...).
//
// On POSIX the manager is the emulated machine's (see README.md): whether the caller is an
// administrator is an emulation setting.
#ifndef QV_PLATFORM_SERVICES_H_
#define QV_PLATFORM_SERVICES_H_

#include <memory>

#include "platform/registry.h"  // kErrorSuccess, kErrorAccessDenied

namespace platform {

// Access rights to the manager, with the values of the Win32 SC_MANAGER_* constants.
inline constexpr unsigned long kScManagerConnect = 0x0001;
inline constexpr unsigned long kScManagerAllAccess = 0xF003F;

// An open connection to the service control manager.
class ServiceManager {
 public:
  // Opens the manager of the local machine with the access rights asked for and stores it
  // in *manager. Returns kErrorSuccess, or kErrorAccessDenied when the caller may not have
  // them (only an administrator has kScManagerAllAccess).
  static long open(unsigned long access, std::unique_ptr<ServiceManager>* manager);

  ~ServiceManager();
  ServiceManager(const ServiceManager&) = delete;
  ServiceManager& operator=(const ServiceManager&) = delete;

 private:
  ServiceManager();
};

}  // namespace platform

#endif  // QV_PLATFORM_SERVICES_H_
