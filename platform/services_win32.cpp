// On Windows the service control manager is the machine's own (OpenSCManagerA and its
// kin), unless the programs work on the emulated machine (emulated_machine.h): then it is
// the emulated machine's, as on POSIX. A manager opened on one serves its services from
// that one. Win32 errors are the interface's status codes, so they pass through.
#include <windows.h>

#include "platform/emulated_machine.h"
#include "platform/services.h"
#include "platform/services_emulated.h"

namespace platform {

struct ServiceManager::Impl {
  SC_HANDLE handle = nullptr;  // none on the emulated machine

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (handle != nullptr) CloseServiceHandle(handle);
  }
};

// Either an emulated service or a Win32 one, never both.
struct Service::Impl {
  std::unique_ptr<emulated::ServiceHandle> emulated;
  SC_HANDLE handle = nullptr;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (handle != nullptr) CloseServiceHandle(handle);
  }
};

namespace {

long lastError() { return static_cast<long>(GetLastError()); }

// The process id, which only QueryServiceStatusEx reports; 0 when it cannot be had (a
// handle opened without the query right).
unsigned long processIdOf(SC_HANDLE service) {
  SERVICE_STATUS_PROCESS status{};
  DWORD needed = 0;
  if (!QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof status,
                            &needed)) {
    return 0;
  }
  return status.dwProcessId;
}

void copyStatus(const SERVICE_STATUS& from, ServiceStatus* to) {
  to->state = from.dwCurrentState;
  to->checkPoint = from.dwCheckPoint;
  to->waitHint = from.dwWaitHint;
}

}  // namespace

ServiceManager::ServiceManager(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ServiceManager::~ServiceManager() = default;

long ServiceManager::open(unsigned long access, std::unique_ptr<ServiceManager>* manager) {
  manager->reset();
  auto impl = std::make_unique<Impl>();
  if (usesEmulatedMachine()) {
    const long status = emulated::openServiceManager(access);
    if (status != kErrorSuccess) return status;
  } else {
    impl->handle = OpenSCManagerA(nullptr, nullptr, access);
    if (impl->handle == nullptr) return lastError();
  }
  manager->reset(new ServiceManager(std::move(impl)));
  return kErrorSuccess;
}

long ServiceManager::openService(const std::string& name, unsigned long access, std::unique_ptr<Service>* service) {
  service->reset();
  auto impl = std::make_unique<Service::Impl>();
  if (impl_->handle == nullptr) {
    const long status = emulated::ServiceHandle::open(name, access, &impl->emulated);
    if (status != kErrorSuccess) return status;
  } else {
    impl->handle = OpenServiceA(impl_->handle, name.c_str(), access);
    if (impl->handle == nullptr) return lastError();
  }
  service->reset(new Service(std::move(impl)));
  return kErrorSuccess;
}

Service::Service(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Service::~Service() = default;

long Service::control(unsigned long control, ServiceStatus* status) {
  if (impl_->emulated) return impl_->emulated->control(control, status);
  SERVICE_STATUS reported{};
  long result = kErrorSuccess;
  if (!ControlService(impl_->handle, control, &reported)) {
    result = lastError();
    // ControlService fills the status with these refusals only.
    if (result != kErrorInvalidServiceControl && result != kErrorServiceCannotAcceptControl &&
        result != kErrorServiceNotActive) {
      return result;
    }
  }
  copyStatus(reported, status);
  status->processId = reported.dwCurrentState == SERVICE_STOPPED ? 0 : processIdOf(impl_->handle);
  return result;
}

long Service::start() {
  if (impl_->emulated) return impl_->emulated->start();
  return StartServiceA(impl_->handle, 0, nullptr) ? kErrorSuccess : lastError();
}

long Service::queryStatus(ServiceStatus* status) {
  if (impl_->emulated) return impl_->emulated->queryStatus(status);
  SERVICE_STATUS_PROCESS reported{};
  DWORD needed = 0;
  if (!QueryServiceStatusEx(impl_->handle, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&reported),
                            sizeof reported, &needed)) {
    return lastError();
  }
  status->state = reported.dwCurrentState;
  status->checkPoint = reported.dwCheckPoint;
  status->waitHint = reported.dwWaitHint;
  status->processId = reported.dwProcessId;
  return kErrorSuccess;
}

}  // namespace platform
