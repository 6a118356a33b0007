// The Windows service control manager: open it, open a service, send it controls, start it,
// and ask for its status.
//
// Opening the manager with full access is what only an administrator may do, so callers
// also use it to learn whether they run with administrator rights. Operations answer with
// the status codes of their Win32 namesakes (OpenSCManagerA, OpenServiceA, ControlService,
// StartServiceA, QueryServiceStatusEx), so callers tell the cases apart by the same
// numbers, and each right asked for is enforced as Windows enforces it.
//
// On POSIX the manager is the emulated machine's (see README.md), and so it is on Windows
// when the programs work on the emulated machine (emulated_machine.h): a service is installed
// when its key SYSTEM\CurrentControlSet\Services\<name> exists, and what Windows keeps in
// memory (its state, how it answers controls, how long it takes to stop or start) lives
// under the emulation key. Controls that change a state are written back there, so a later
// process sees them; pending states run their course on the machine's clock (clock.h).
#ifndef QV_PLATFORM_SERVICES_H_
#define QV_PLATFORM_SERVICES_H_

#include <memory>
#include <string>

#include "platform/registry.h"  // kErrorSuccess, kErrorAccessDenied

namespace platform {

// Access rights to the manager, with the values of the Win32 SC_MANAGER_* constants.
inline constexpr unsigned long kScManagerConnect = 0x0001;
inline constexpr unsigned long kScManagerAllAccess = 0xF003F;

// Access rights to a service, with the values of the Win32 SERVICE_* constants.
inline constexpr unsigned long kServiceQueryStatus = 0x0004;
inline constexpr unsigned long kServiceStart = 0x0010;
inline constexpr unsigned long kServiceStop = 0x0020;
inline constexpr unsigned long kServiceInterrogate = 0x0080;
inline constexpr unsigned long kServiceUserDefinedControl = 0x0100;
inline constexpr unsigned long kServiceAllAccess = 0xF01FF;

// Service states (SERVICE_STOPPED ...).
inline constexpr unsigned long kServiceStopped = 1;
inline constexpr unsigned long kServiceStartPending = 2;
inline constexpr unsigned long kServiceStopPending = 3;
inline constexpr unsigned long kServiceRunning = 4;

// Controls (SERVICE_CONTROL_*). Codes 128 to 255 are the service's own.
inline constexpr unsigned long kControlStop = 1;
inline constexpr unsigned long kControlInterrogate = 4;

// Further status codes, with the values of their Win32 namesakes.
inline constexpr long kErrorInvalidServiceControl = 1052;       // the service takes no such control
inline constexpr long kErrorServiceAlreadyRunning = 1056;
inline constexpr long kErrorServiceDoesNotExist = 1060;
inline constexpr long kErrorServiceCannotAcceptControl = 1061;  // not in a state to take it now
inline constexpr long kErrorServiceNotActive = 1062;            // the service is not running

// What QueryServiceStatusEx reports of a service.
struct ServiceStatus {
  unsigned long state = 0;       // kServiceStopped ...
  unsigned long checkPoint = 0;  // advances while a start or stop makes progress
  unsigned long waitHint = 0;    // milliseconds until the next check point is due
  unsigned long processId = 0;   // 0 unless running (or pending)
};

class Service;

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

  // Opens the service called name (compared without regard to case) with the access rights
  // asked for. Returns kErrorSuccess, kErrorServiceDoesNotExist, or another status.
  long openService(const std::string& name, unsigned long access, std::unique_ptr<Service>* service);

  struct Impl;

 private:
  explicit ServiceManager(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// An open service.
class Service {
 public:
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Sends control (kControlStop, kControlInterrogate or a code of 128 to 255) and stores the
  // status the service then reports in *status. Needs kServiceStop, kServiceInterrogate or
  // kServiceUserDefinedControl. Returns kErrorSuccess, kErrorServiceNotActive when the
  // service is not running, kErrorInvalidServiceControl when it does not take the control,
  // kErrorServiceCannotAcceptControl when it cannot take it in its present state,
  // kErrorAccessDenied, or another status. With those three refusals *status is filled
  // as well, as ControlService fills it.
  long control(unsigned long control, ServiceStatus* status);

  // Starts the service. Needs kServiceStart. Returns kErrorSuccess,
  // kErrorServiceAlreadyRunning, kErrorAccessDenied, or another status.
  long start();

  // Stores the service's present status in *status. Needs kServiceQueryStatus.
  long queryStatus(ServiceStatus* status);

  struct Impl;

 private:
  friend class ServiceManager;
  explicit Service(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform

#endif  // QV_PLATFORM_SERVICES_H_
