// The service control manager of the emulated machine (emulated_machine.h), with the
// answers services.h describes: installed services are keys under
// SYSTEM\CurrentControlSet\Services, their run state lives under the emulation key (see
// README.md).
#ifndef QV_PLATFORM_SERVICES_EMULATED_H_
#define QV_PLATFORM_SERVICES_EMULATED_H_

#include <cstdint>
#include <memory>
#include <string>

#include "platform/services.h"

namespace platform::emulated {

// Checks that the caller may open the manager with access, as ServiceManager::open.
// Returns kErrorSuccess or kErrorAccessDenied.
long openServiceManager(unsigned long access);

// An open service of the emulated machine, with the operations of Service.
class ServiceHandle {
 public:
  // As ServiceManager::openService.
  static long open(const std::string& name, unsigned long access, std::unique_ptr<ServiceHandle>* service);

  // As the Service operations of the same names.
  long control(unsigned long control, ServiceStatus* status);
  long start();
  long queryStatus(ServiceStatus* status);

 private:
  ServiceHandle(std::string name, unsigned long access, std::uint32_t defaultProcessId);

  std::string name_;  // as the service's key spells it
  unsigned long access_;
  std::uint32_t defaultProcessId_;
};

}  // namespace platform::emulated

#endif  // QV_PLATFORM_SERVICES_EMULATED_H_
