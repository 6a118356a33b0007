// The service control manager of the emulated machine.
//
// A service's run state is its State and Since under the emulation key. A pending state is
// not driven by anything running: whoever next asks for the status finds from the clock
// whether the stop or start has had its time, and stores the end it reached, so every
// process sees one history.
#include "platform/services_emulated.h"

#include <cstdint>

#include "platform/clock.h"
#include "platform/emulation_knobs.h"
#include "platform/reg_file.h"

namespace platform::emulated {
namespace {

// Rights an ordinary user is granted on the manager: connect, enumerate, query the lock
// status, and the generic read right.
constexpr unsigned long kUserManagerRights = 0x0001 | 0x0004 | 0x0010 | 0x20000;

// Where installed services are, below HKEY_LOCAL_MACHINE.
constexpr const char* kServicesKey = "SYSTEM\\CurrentControlSet\\Services";

// A stop or start that takes this long never ends.
constexpr std::uint32_t kForever = 0xFFFFFFFF;

// A service with no ProcessId of its own runs as this plus its place among the services.
constexpr std::uint32_t kFirstProcessId = 1000;

constexpr unsigned long kFirstUserControl = 128;
constexpr unsigned long kLastUserControl = 255;

bool callerIsAdministrator() { return emulationDword("", "Administrator", 1) != 0; }

bool isPending(std::uint32_t state) { return state == kServiceStartPending || state == kServiceStopPending; }

// Returns the right a control needs, or 0 for a control there is no such thing as.
unsigned long rightFor(unsigned long control) {
  if (control == kControlStop) return kServiceStop;
  if (control == kControlInterrogate) return kServiceInterrogate;
  if (control >= kFirstUserControl && control <= kLastUserControl) return kServiceUserDefinedControl;
  return 0;
}

// What the emulation key says of one service, and the tick count it was read at.
struct Run {
  std::string key;  // below the emulation key
  std::uint32_t state = kServiceRunning;
  std::uint32_t since = 0;
  std::uint32_t acceptsStop = 1;
  std::uint32_t stopMilliseconds = 0;
  std::uint32_t startMilliseconds = 0;
  std::uint32_t waitHint = 0;
  std::uint32_t checkPointMilliseconds = 0;
  std::uint32_t userControls = 0;
  std::uint32_t processId = 0;
  std::uint32_t now = 0;

  std::uint32_t elapsed() const { return now - since; }  // right across a wrap of the clock
};

// Reads the run state of the service, all of it from one snapshot of the registry.
long readRun(const std::string& name, std::uint32_t defaultProcessId, Run* run) {
  run->key = std::string("Services\\") + name;
  run->processId = defaultProcessId;
  run->now = tickCount();
  std::unique_ptr<RegistryKey> key;
  long status = RegistryKey::open(RegistryRoot::kLocalMachine, std::string(kEmulationKey) + "\\" + run->key, &key);
  if (status == kErrorFileNotFound) return kErrorSuccess;
  if (status != kErrorSuccess) return status;
  const auto read = [&](const char* value, std::uint32_t* number) {
    RegistryValue data;
    std::uint32_t found = 0;
    if (key->queryValue(value, &data) == kErrorSuccess && registryDwordOf(data, &found)) *number = found;
  };
  read("State", &run->state);
  read("Since", &run->since);
  read("AcceptsStop", &run->acceptsStop);
  read("StopMilliseconds", &run->stopMilliseconds);
  read("StartMilliseconds", &run->startMilliseconds);
  read("WaitHint", &run->waitHint);
  read("CheckPointMilliseconds", &run->checkPointMilliseconds);
  read("UserControls", &run->userControls);
  read("ProcessId", &run->processId);
  // A state no service can be in: the machine's registry is wrong, not the caller.
  if (run->state < kServiceStopped || run->state > kServiceRunning) return kErrorBadDb;
  return kErrorSuccess;
}

// Puts the service in state from now on and stores that. Since goes first: only a settled
// state turns pending, and a settled state has no use for Since, so a reader between the
// two writes meets the old state whole.
long enter(std::uint32_t state, Run* run) {
  if (state == run->state) return kErrorSuccess;
  if (isPending(state)) {
    long status = setEmulationDword(run->key, "Since", run->now);
    if (status != kErrorSuccess) return status;
  }
  long status = setEmulationDword(run->key, "State", state);
  if (status != kErrorSuccess) return status;
  run->state = state;
  run->since = run->now;
  return kErrorSuccess;
}

// Goes toward target: through pending for the milliseconds it takes, or there at once.
long begin(std::uint32_t pending, std::uint32_t target, std::uint32_t milliseconds, Run* run) {
  return enter(milliseconds == 0 ? target : pending, run);
}

// Ends a pending state that has had its time.
long settle(Run* run) {
  const std::uint32_t elapsed = run->elapsed();
  if (run->state == kServiceStopPending && run->stopMilliseconds != kForever && elapsed >= run->stopMilliseconds) {
    return enter(kServiceStopped, run);
  }
  if (run->state == kServiceStartPending && run->startMilliseconds != kForever && elapsed >= run->startMilliseconds) {
    return enter(kServiceRunning, run);
  }
  return kErrorSuccess;
}

void report(const Run& run, ServiceStatus* status) {
  const bool pending = isPending(run.state);
  status->state = run.state;
  status->checkPoint = 0;
  if (pending) status->checkPoint = 1 + (run.checkPointMilliseconds == 0 ? 0 : run.elapsed() / run.checkPointMilliseconds);
  status->waitHint = pending ? run.waitHint : 0;
  status->processId = run.state == kServiceStopped ? 0 : run.processId;
}

// Lets a running, stopped or pending service answer control, which it has the right for.
long answer(unsigned long control, Run* run) {
  if (run->state == kServiceStopped) return kErrorServiceNotActive;
  if (control == kControlInterrogate) return kErrorSuccess;
  if (isPending(run->state)) return kErrorServiceCannotAcceptControl;
  if (control == kControlStop) {
    if (run->acceptsStop == 0) return kErrorInvalidServiceControl;
    return begin(kServiceStopPending, kServiceStopped, run->stopMilliseconds, run);
  }
  // A control of its own makes the service read its files again, as a start does.
  if (run->userControls == 0) return kErrorInvalidServiceControl;
  return begin(kServiceStartPending, kServiceRunning, run->startMilliseconds, run);
}

// Reads the run state as it is now, pending states run their course.
long currentRun(const std::string& name, std::uint32_t defaultProcessId, Run* run) {
  long status = readRun(name, defaultProcessId, run);
  return status != kErrorSuccess ? status : settle(run);
}

}  // namespace

long openServiceManager(unsigned long access) {
  if ((access & ~kUserManagerRights) != 0 && !callerIsAdministrator()) return kErrorAccessDenied;
  return kErrorSuccess;
}

ServiceHandle::ServiceHandle(std::string name, unsigned long access, std::uint32_t defaultProcessId)
    : name_(std::move(name)), access_(access), defaultProcessId_(defaultProcessId) {}

long ServiceHandle::open(const std::string& name, unsigned long access, std::unique_ptr<ServiceHandle>* service) {
  service->reset();
  std::unique_ptr<RegistryKey> services;
  long status = RegistryKey::open(RegistryRoot::kLocalMachine, kServicesKey, &services);
  if (status == kErrorFileNotFound) return kErrorServiceDoesNotExist;
  if (status != kErrorSuccess) return status;
  // Looking among the subkeys, rather than opening Services\<name>, keeps a name with a
  // backslash from reaching a key below a service.
  std::string spelled;
  for (unsigned i = 0;; ++i) {
    status = services->enumSubKey(i, &spelled);
    if (status == kErrorNoMoreItems) return kErrorServiceDoesNotExist;
    if (status != kErrorSuccess) return status;
    if (equalsIgnoringCase(spelled, name)) {
      service->reset(new ServiceHandle(spelled, access, kFirstProcessId + i));
      return kErrorSuccess;
    }
  }
}

long ServiceHandle::control(unsigned long control, ServiceStatus* status) {
  const unsigned long right = rightFor(control);
  if (right == 0) return kErrorInvalidParameter;
  if ((access_ & right) == 0) return kErrorAccessDenied;
  Run run;
  long result = currentRun(name_, defaultProcessId_, &run);
  if (result != kErrorSuccess) return result;
  result = answer(control, &run);
  // As ControlService does, the status comes back with a refusal too.
  report(run, status);
  return result;
}

long ServiceHandle::start() {
  if ((access_ & kServiceStart) == 0) return kErrorAccessDenied;
  Run run;
  long status = currentRun(name_, defaultProcessId_, &run);
  if (status != kErrorSuccess) return status;
  if (run.state != kServiceStopped) return kErrorServiceAlreadyRunning;
  return begin(kServiceStartPending, kServiceRunning, run.startMilliseconds, &run);
}

long ServiceHandle::queryStatus(ServiceStatus* status) {
  if ((access_ & kServiceQueryStatus) == 0) return kErrorAccessDenied;
  Run run;
  long result = currentRun(name_, defaultProcessId_, &run);
  if (result != kErrorSuccess) return result;
  report(run, status);
  return kErrorSuccess;
}

}  // namespace platform::emulated
