// On POSIX the service control manager is always the emulated machine's.
#include "platform/services.h"
#include "platform/services_emulated.h"

namespace platform {

// Holds nothing, because access to the manager is checked once in open and openService takes
// nothing from the manager it is called on.
struct ServiceManager::Impl {};

struct Service::Impl {
  std::unique_ptr<emulated::ServiceHandle> service;
};

ServiceManager::ServiceManager(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ServiceManager::~ServiceManager() = default;

long ServiceManager::open(unsigned long access, std::unique_ptr<ServiceManager>* manager) {
  // Emptied before the check, so a refusal leaves the caller with null and not with a manager
  // opened earlier.
  manager->reset();
  const long status = emulated::openServiceManager(access);
  if (status == kErrorSuccess) manager->reset(new ServiceManager(std::make_unique<Impl>()));
  return status;
}

long ServiceManager::openService(const std::string& name, unsigned long access, std::unique_ptr<Service>* service) {
  service->reset();
  auto impl = std::make_unique<Service::Impl>();
  // The handle goes straight into impl, which is dropped with it on failure. A Service is
  // therefore built only around an opened handle, and control, start and queryStatus rely on that
  // when they forward without a null check.
  const long status = emulated::ServiceHandle::open(name, access, &impl->service);
  if (status == kErrorSuccess) service->reset(new Service(std::move(impl)));
  return status;
}

Service::Service(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Service::~Service() = default;

long Service::control(unsigned long control, ServiceStatus* status) { return impl_->service->control(control, status); }

long Service::start() { return impl_->service->start(); }

long Service::queryStatus(ServiceStatus* status) { return impl_->service->queryStatus(status); }

}  // namespace platform
