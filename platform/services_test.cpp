/*
 * Runs the service manager against a machine written as registry text into a temporary directory,
 * which QV_MACHINE names while a fixture lives. A test writes the registry first, then opens a
 * service, acts on it and compares both the status code and the whole ServiceStatus. In the
 * service tests time is a virtual clock kept in that same text, and the expected values count on
 * sleepMilliseconds moving it by exactly the amount given. Since run state lives in the registry
 * too, writing the file again resets services and clock together.
 */
#include "platform/services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "testsupport/files.h"

namespace platform {
namespace {

class ServiceManagerTest : public ::testing::Test {
 protected:
  // The text passed in lands directly below the QvEmulation header, so plain value lines become
  // values of that key. The whole file is replaced, and nothing of an earlier call remains.
  void writeRegistry(const std::string& emulation) {
    testsupport::writeFile(machine_.file("registry.reg"),
                           "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\QvEmulation]\n" +
                               emulation);
  }

  testsupport::TempDir machine_;
  // Must stay below machine_: members are initialized in the order they are declared, and this one
  // reads machine_.path().
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
};

TEST_F(ServiceManagerTest, AnAdministratorGetsFullAccess) {
  std::unique_ptr<ServiceManager> manager;
  // With no Administrator value the emulation falls back to 1, so the empty text and the explicit
  // 1 must give the same answer.
  for (const char* emulation : {"", "\"Administrator\"=dword:00000001\n"}) {
    writeRegistry(emulation);
    EXPECT_EQ(kErrorSuccess, ServiceManager::open(kScManagerAllAccess, &manager)) << emulation;
    EXPECT_NE(nullptr, manager);
  }
}

TEST_F(ServiceManagerTest, AnOrdinaryUserMayOnlyConnect) {
  writeRegistry("\"Administrator\"=dword:00000000\n");
  std::unique_ptr<ServiceManager> manager;
  // Full access 0xF003F has the bits 0xD002A beyond what an ordinary user is granted (0x20015), so
  // it is refused. Connecting asks for 0x0001 alone, which lies within the grant, and succeeds
  // below.
  EXPECT_EQ(kErrorAccessDenied, ServiceManager::open(kScManagerAllAccess, &manager));
  EXPECT_EQ(nullptr, manager);
  EXPECT_EQ(kErrorSuccess, ServiceManager::open(kScManagerConnect, &manager));
  EXPECT_NE(nullptr, manager);
}

}  // namespace

// Printing and comparing whole statuses keeps a failure's message readable.
bool operator==(const ServiceStatus& a, const ServiceStatus& b) {
  return a.state == b.state && a.checkPoint == b.checkPoint && a.waitHint == b.waitHint && a.processId == b.processId;
}

// gtest finds PrintTo and operator== by argument-dependent lookup in platform, the namespace of
// ServiceStatus. That lookup passes over an unnamed namespace, so both have to stand outside the
// one closed above.
void PrintTo(const ServiceStatus& s, std::ostream* os) {
  *os << "{state " << s.state << ", checkPoint " << s.checkPoint << ", waitHint " << s.waitHint << ", processId "
      << s.processId << "}";
}

namespace {

// A registry line setting name to the dword number.
std::string dword(const std::string& name, std::uint32_t number) {
  // Eight digits and the terminating zero: %08x pads a 32-bit number to exactly eight, so 1000
  // becomes 000003e8.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", number);
  // The name is not escaped here. A name with backslashes must arrive with them already doubled
  // for the registry text, as in FailedWriteBackAnswersTheRegistryStatus.
  return "\"" + name + "\"=dword:" + hex + "\n";
}

// Agent is the second service installed, so it runs as process 1001 unless told otherwise.
constexpr unsigned long kAgentProcess = 1001;
// Check point and wait hint are zero because they are reported for pending states alone.
const ServiceStatus kRunning{kServiceRunning, 0, 0, kAgentProcess};
// A stopped service reports process 0 even when its key holds a ProcessId, so this value serves
// those cases as well.
const ServiceStatus kStopped{kServiceStopped, 0, 0, 0};

// A machine with the services Other and Agent installed and a virtual clock at 1000 ms.
class ServiceTest : public ::testing::Test {
 protected:
  // Writes the machine, with agentRunState as the values of Agent's run-state key (none
  // when empty) and more as further registry text.
  void install(const std::string& agentRunState, const std::string& more = "") {
    // The order of the keys matters: Other takes index 0 and Agent index 1, which gives Agent the
    // default process id 1000 + 1. Agent appears only as the parent of Parameters, so the tests
    // also count on a parent key existing without a section of its own.
    std::string reg =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Other]\n\n"
        "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Agent\\Parameters]\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\QvEmulation\\Clock]\n" +
        dword("Virtual", 1) + dword("Ticks", 1000) + "\n";
    // The key is left out altogether when there are no values, which takes readRun down its path
    // for a missing key: the service is running, accepts a stop and changes state at once.
    if (!agentRunState.empty()) reg += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\QvEmulation\\Services\\Agent]\n" + agentRunState + "\n";
    // The further text comes last and has to begin with its own section header, or its values
    // would fall into the section before it.
    testsupport::writeFile(machine_.file("registry.reg"), reg + more);
  }

  // The manager is gone when this returns, and the service works on without it, since its handle
  // keeps the name and rights itself. Failures are recorded with EXPECT because ASSERT cannot be
  // used in a function that returns a value; callers check for null.
  std::unique_ptr<Service> open(const std::string& name, unsigned long access = kServiceAllAccess) {
    std::unique_ptr<ServiceManager> manager;
    EXPECT_EQ(kErrorSuccess, ServiceManager::open(kScManagerConnect, &manager));
    std::unique_ptr<Service> service;
    EXPECT_EQ(kErrorSuccess, manager->openService(name, access, &service)) << name;
    return service;
  }

  // Agent's status as a service opened afresh reports it, as a later process would.
  ServiceStatus agentStatus() {
    ServiceStatus status;
    std::unique_ptr<Service> agent = open("Agent");
    if (agent == nullptr) return status;
    // Asking is not a pure read: a pending state whose time is up is ended and written back by
    // this call.
    EXPECT_EQ(kErrorSuccess, agent->queryStatus(&status));
    return status;
  }

  // A dword of a service's run-state key as the registry file now holds it; 0 when missing.
  std::uint32_t stored(const std::string& service, const std::string& name) {
    // Reads the registry directly, so unlike agentStatus it does not end a pending state. The 0
    // for a missing value cannot be mistaken for a state, as those run from 1 to 4.
    std::unique_ptr<RegistryKey> key;
    RegistryValue value;
    std::uint32_t number = 0;
    EXPECT_EQ(kErrorSuccess,
              RegistryKey::open(RegistryRoot::kLocalMachine, "SOFTWARE\\QvEmulation\\Services\\" + service, &key));
    if (key != nullptr && key->queryValue(name, &value) == kErrorSuccess) {
      EXPECT_TRUE(registryDwordOf(value, &number));
    }
    return number;
  }

  testsupport::TempDir machine_;
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
};

TEST_F(ServiceTest, OpensInstalledServicesOnly) {
  // An ordinary user's manager, opened for connecting only, opens services too.
  install("", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\QvEmulation]\n" + dword("Administrator", 0));
  std::unique_ptr<ServiceManager> manager;
  ASSERT_EQ(kErrorSuccess, ServiceManager::open(kScManagerConnect, &manager));
  struct Case {
    const char* name;
    long status;
  };
  const Case cases[] = {
      {"Agent", kErrorSuccess},
      {"aGENT", kErrorSuccess},
      {"Other", kErrorSuccess},
      {"Missing", kErrorServiceDoesNotExist},
      {"Agent\\Parameters", kErrorServiceDoesNotExist},  // a key below a service is none
      {"", kErrorServiceDoesNotExist},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Service> service;
    EXPECT_EQ(c.status, manager->openService(c.name, kServiceAllAccess, &service));
    EXPECT_EQ(c.status == kErrorSuccess, service != nullptr);
  }

  // The manager opened before this rewrite is used again. It caches no services, so the next call
  // finds the Services key gone and reports that as a service that does not exist.
  testsupport::writeFile(machine_.file("registry.reg"), "Windows Registry Editor Version 5.00\n");
  std::unique_ptr<Service> service;
  EXPECT_EQ(kErrorServiceDoesNotExist, manager->openService("Agent", kServiceAllAccess, &service));
}

TEST_F(ServiceTest, EachOperationNeedsItsRight) {
  struct Case {
    const char* name;
    unsigned long right;
    long (*operation)(Service&);
    long withRight;
  };
  // Agent is running, so a start that passes the rights check answers kErrorServiceAlreadyRunning.
  // That still differs from kErrorAccessDenied, which is all this test needs.
  const Case cases[] = {
      {"stop", kServiceStop, [](Service& s) { ServiceStatus st; return s.control(kControlStop, &st); }, kErrorSuccess},
      {"interrogate", kServiceInterrogate,
       [](Service& s) { ServiceStatus st; return s.control(kControlInterrogate, &st); }, kErrorSuccess},
      {"user control", kServiceUserDefinedControl, [](Service& s) { ServiceStatus st; return s.control(128, &st); },
       kErrorSuccess},
      {"start", kServiceStart, [](Service& s) { return s.start(); }, kErrorServiceAlreadyRunning},
      {"query", kServiceQueryStatus, [](Service& s) { ServiceStatus st; return s.queryStatus(&st); }, kErrorSuccess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Installed anew for each case because the stop leaves Agent stopped. UserControls must be 1,
    // or the user control would be refused even with its right.
    install(dword("UserControls", 1));
    // First every right but the one, then below the one alone: together they show that the right
    // is both needed and enough.
    std::unique_ptr<Service> without = open("Agent", kServiceAllAccess & ~c.right);
    ASSERT_NE(nullptr, without);
    EXPECT_EQ(kErrorAccessDenied, c.operation(*without));
    EXPECT_EQ(kRunning, agentStatus());
    std::unique_ptr<Service> with = open("Agent", c.right);
    ASSERT_NE(nullptr, with);
    EXPECT_EQ(c.withRight, c.operation(*with));
  }
}

TEST_F(ServiceTest, ControlsThatDoNotExistAreInvalidParameters) {
  install(dword("UserControls", 1));
  std::unique_ptr<Service> agent = open("Agent");
  ASSERT_NE(nullptr, agent);
  // These are neighbours of the valid codes 1, 4 and 128 to 255, and the two ends of a 32-bit
  // range. Agent is open with all rights and takes user controls, so the refusal can only come
  // from the code itself.
  for (unsigned long code : {0ul, 2ul, 3ul, 5ul, 127ul, 256ul, 0xFFFFFFFFul}) {
    ServiceStatus status;
    EXPECT_EQ(kErrorInvalidParameter, agent->control(code, &status)) << code;
  }
  EXPECT_EQ(kRunning, agentStatus());
}

TEST_F(ServiceTest, ReportsTheStateTheRegistryHolds) {
  // The clock stands at 1000 ms.
  struct Case {
    std::string runState;
    long status;
    ServiceStatus reported;
  };
  // The check point is 1 plus the whole periods elapsed: 1000 / 300 gives 3, so 4 is reported. The
  // stop of 1000 ms begun at 0 sits exactly on its limit and counts as over.
  const Case cases[] = {
      {"", kErrorSuccess, kRunning},
      {dword("ProcessId", 4242), kErrorSuccess, {kServiceRunning, 0, 0, 4242}},
      {dword("State", 1) + dword("ProcessId", 4242), kErrorSuccess, kStopped},
      // 1000 ms into a start, a check point every 300 ms.
      {dword("State", 2) + dword("Since", 0) + dword("StartMilliseconds", 5000) + dword("WaitHint", 3000) +
           dword("CheckPointMilliseconds", 300),
       kErrorSuccess,
       {kServiceStartPending, 4, 3000, kAgentProcess}},
      {dword("State", 3) + dword("Since", 0) + dword("StopMilliseconds", 1000), kErrorSuccess, kStopped},
      // Begun 500 ms before the clock wrapped: 1500 ms of 2000 gone.
      {dword("State", 3) + dword("Since", 0xFFFFFE0C) + dword("StopMilliseconds", 2000), kErrorSuccess,
       {kServiceStopPending, 1, 0, kAgentProcess}},
      {dword("State", 9), kErrorBadDb, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runState);
    install(c.runState);
    std::unique_ptr<Service> agent = open("Agent");
    // Opening succeeds even for State 9, because it looks only for the service's key; the run
    // state is first read by the query.
    ASSERT_NE(nullptr, agent);
    ServiceStatus status;
    EXPECT_EQ(c.status, agent->queryStatus(&status));
    // On kErrorBadDb the query returns before filling the status, so the zeros it was built with
    // are what the empty expectation matches.
    EXPECT_EQ(c.reported, status);
  }
}

TEST_F(ServiceTest, StopRunsItsCourseOnTheClock) {
  const ServiceStatus stopPending{kServiceStopPending, 1, 2000, kAgentProcess};
  struct Case {
    std::string runState;
    long stopped;  // what the stop answers
    ServiceStatus afterStop;
    std::uint32_t sleep;
    long interrogated;  // what an interrogation answers after the sleep
    ServiceStatus afterSleep;
  };
  // 4999 and 5000 lie on either side of the stop's end. In the endless case the clock wraps from
  // 1000 to 999, making the elapsed time 0xFFFFFFFF, equal to StopMilliseconds; without the
  // exception for that value the stop would end here.
  const Case cases[] = {
      {"", kErrorSuccess, kStopped, 0, kErrorServiceNotActive, kStopped},
      {dword("StopMilliseconds", 5000) + dword("WaitHint", 2000), kErrorSuccess, stopPending, 4999, kErrorSuccess,
       stopPending},
      {dword("StopMilliseconds", 5000) + dword("WaitHint", 2000), kErrorSuccess, stopPending, 5000,
       kErrorServiceNotActive, kStopped},
      // Never stops, and its check point never moves.
      {dword("StopMilliseconds", 0xFFFFFFFF) + dword("WaitHint", 2000), kErrorSuccess, stopPending, 0xFFFFFFFF,
       kErrorSuccess, stopPending},
      // Refuses to stop.
      {dword("AcceptsStop", 0), kErrorInvalidServiceControl, kRunning, 0, kErrorSuccess, kRunning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runState + " sleep " + std::to_string(c.sleep));
    install(c.runState);
    std::unique_ptr<Service> agent = open("Agent");
    ASSERT_NE(nullptr, agent);
    ServiceStatus status;
    EXPECT_EQ(c.stopped, agent->control(kControlStop, &status));
    EXPECT_EQ(c.afterStop, status);
    sleepMilliseconds(c.sleep);
    // Cleared so that the comparison below proves the interrogation filled it, also when it
    // answers kErrorServiceNotActive, and does not see what the stop left.
    status = ServiceStatus();
    EXPECT_EQ(c.interrogated, agent->control(kControlInterrogate, &status));
    EXPECT_EQ(c.afterSleep, status);
  }
}

TEST_F(ServiceTest, PendingServiceTakesOnlyInterrogation) {
  for (std::uint32_t state : {kServiceStartPending, kServiceStopPending}) {
    SCOPED_TRACE(state);
    // Since equals the clock, so nothing has elapsed and the check point is 1. Both durations are
    // endless to keep either state from settling, and UserControls is 1 so that code 128 is
    // refused for the pending state and not for being unsupported.
    install(dword("State", state) + dword("Since", 1000) + dword("StartMilliseconds", 0xFFFFFFFF) +
            dword("StopMilliseconds", 0xFFFFFFFF) + dword("UserControls", 1));
    std::unique_ptr<Service> agent = open("Agent");
    ASSERT_NE(nullptr, agent);
    const ServiceStatus pending{state, 1, 0, kAgentProcess};
    for (unsigned long control : {kControlStop, 128ul}) {
      ServiceStatus status;
      EXPECT_EQ(kErrorServiceCannotAcceptControl, agent->control(control, &status)) << control;
      EXPECT_EQ(pending, status);
    }
    // Anything but stopped counts as already running for a start, a pending stop included.
    EXPECT_EQ(kErrorServiceAlreadyRunning, agent->start());
    ServiceStatus status;
    EXPECT_EQ(kErrorSuccess, agent->control(kControlInterrogate, &status));
    EXPECT_EQ(pending, status);
  }
}

TEST_F(ServiceTest, StoppedServiceTakesNoControl) {
  install(dword("State", 1) + dword("UserControls", 1));
  std::unique_ptr<Service> agent = open("Agent");
  ASSERT_NE(nullptr, agent);
  // The stopped state is tested before the kind of control, so even an interrogation is refused,
  // while the status is filled all the same.
  for (unsigned long control : {kControlStop, kControlInterrogate, 128ul}) {
    ServiceStatus status;
    EXPECT_EQ(kErrorServiceNotActive, agent->control(control, &status)) << control;
    EXPECT_EQ(kStopped, status);
  }
}

TEST_F(ServiceTest, UserControlIsTakenOnlyWhenTheServiceSaysSo) {
  struct Case {
    std::string runState;
    unsigned long control;
    long status;
  };
  const Case cases[] = {
      {"", 128, kErrorInvalidServiceControl},
      {dword("UserControls", 0), 255, kErrorInvalidServiceControl},
      {dword("UserControls", 1), 255, kErrorSuccess},  // restarts at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runState);
    install(c.runState);
    std::unique_ptr<Service> agent = open("Agent");
    ASSERT_NE(nullptr, agent);
    ServiceStatus status;
    EXPECT_EQ(c.status, agent->control(c.control, &status));
    // Holds for the accepted control too: with no StartMilliseconds the restart aims straight at
    // running, the state Agent is already in, and nothing is written.
    EXPECT_EQ(kRunning, status);
  }
}

TEST_F(ServiceTest, UserControlRestartsTheServiceOnTheClock) {
  // A start of 3000 ms with a check point each second; and one that stalls at its first.
  struct Step {
    std::uint32_t sleep;  // before the status is asked for
    ServiceStatus status;
  };
  struct Case {
    std::string runState;
    std::vector<Step> steps;
  };
  const std::string restart = dword("UserControls", 1) + dword("WaitHint", 1500);
  // The sleeps of a case add up on one clock: 0, 1000, 2999 and 3000 ms into the start. The check
  // points are 1 + 0, 1 + 1 and 1 + 2, and at 3000 the start is over.
  const Case cases[] = {
      {restart + dword("StartMilliseconds", 3000) + dword("CheckPointMilliseconds", 1000),
       {{0, {kServiceStartPending, 1, 1500, kAgentProcess}},
        {1000, {kServiceStartPending, 2, 1500, kAgentProcess}},
        {1999, {kServiceStartPending, 3, 1500, kAgentProcess}},
        {1, kRunning}}},
      {restart + dword("StartMilliseconds", 0xFFFFFFFF),
       {{0, {kServiceStartPending, 1, 1500, kAgentProcess}}, {0xFFFFFFFF, {kServiceStartPending, 1, 1500, kAgentProcess}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runState);
    install(c.runState);
    std::unique_ptr<Service> agent = open("Agent");
    ASSERT_NE(nullptr, agent);
    ServiceStatus status;
    ASSERT_EQ(kErrorSuccess, agent->control(128, &status));
    for (const Step& step : c.steps) {
      sleepMilliseconds(step.sleep);
      EXPECT_EQ(kErrorSuccess, agent->queryStatus(&status));
      EXPECT_EQ(step.status, status) << "after " << step.sleep;
    }
  }
}

TEST_F(ServiceTest, StartsAStoppedService) {
  struct Case {
    std::string runState;
    ServiceStatus afterStart;
    std::uint32_t sleep;
    ServiceStatus afterSleep;
  };
  // A start without StartMilliseconds is running at once. The last case sleeps exactly its 2000
  // ms, the first moment at which the start counts as done.
  const Case cases[] = {
      {dword("State", 1), kRunning, 0, kRunning},
      {dword("State", 1) + dword("ProcessId", 4242), {kServiceRunning, 0, 0, 4242}, 0, {kServiceRunning, 0, 0, 4242}},
      {dword("State", 1) + dword("StartMilliseconds", 2000) + dword("WaitHint", 1000) +
           dword("CheckPointMilliseconds", 500),
       {kServiceStartPending, 1, 1000, kAgentProcess}, 2000, kRunning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runState);
    install(c.runState);
    std::unique_ptr<Service> agent = open("Agent");
    ASSERT_NE(nullptr, agent);
    EXPECT_EQ(kErrorSuccess, agent->start());
    // start hands back no status, so the result is read through a second handle, which also shows
    // that it was stored.
    EXPECT_EQ(c.afterStart, agentStatus());
    sleepMilliseconds(c.sleep);
    EXPECT_EQ(c.afterSleep, agentStatus());
    EXPECT_EQ(kErrorServiceAlreadyRunning, agent->start());
  }
}

TEST_F(ServiceTest, StateChangesAreStoredForLaterProcesses) {
  install(dword("StopMilliseconds", 1000));
  std::unique_ptr<Service> agent = open("Agent");
  ASSERT_NE(nullptr, agent);
  ServiceStatus status;
  ASSERT_EQ(kErrorSuccess, agent->control(kControlStop, &status));
  EXPECT_EQ(kServiceStopPending, stored("Agent", "State"));
  EXPECT_EQ(1000u, stored("Agent", "Since"));

  // Whoever asks once the stop has had its time finds it over, and stores that.
  sleepMilliseconds(1000);
  // This query is what ends the stop. Until someone asks, the registry still holds the pending
  // state, however long ago its time ran out.
  EXPECT_EQ(kStopped, agentStatus());
  EXPECT_EQ(kServiceStopped, stored("Agent", "State"));

  // A service without a run-state key gets one, spelled as the service's key is.
  std::unique_ptr<Service> other = open("OTHER");
  ASSERT_NE(nullptr, other);
  ASSERT_EQ(kErrorSuccess, other->control(kControlStop, &status));
  EXPECT_EQ(kServiceStopped, stored("Other", "State"));
  // The search in the raw text respects case, so it shows that the key was written as Other
  // although the service was opened as OTHER.
  EXPECT_NE(std::string::npos, testsupport::readFile(machine_.file("registry.reg"))
                                   .value_or("")
                                   .find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\QvEmulation\\Services\\Other]"));
}

TEST_F(ServiceTest, FailedWriteBackAnswersTheRegistryStatus) {
  // Makes changes to Agent's run-state key fail while reading it still works, as the status query
  // below shows. The backslashes are doubled twice, once for C++ and once for the registry text.
  const std::string failing = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\QvEmulation\\FailingKeys]\n" +
                              dword("HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\QvEmulation\\\\Services\\\\Agent", 1016);
  install(dword("UserControls", 1) + dword("StartMilliseconds", 1000), failing);
  std::unique_ptr<Service> agent = open("Agent");
  ASSERT_NE(nullptr, agent);
  ServiceStatus status;
  // The two controls fail at different writes: the stop takes no time and stores State directly,
  // while the restart of 1000 ms goes through pending and has to store Since first.
  EXPECT_EQ(kErrorRegistryIoFailed, agent->control(kControlStop, &status));
  EXPECT_EQ(kErrorRegistryIoFailed, agent->control(128, &status));
  EXPECT_EQ(kRunning, agentStatus());

  // A stop that has had its time cannot be stored as over either.
  install(dword("State", 3) + dword("Since", 0) + dword("StopMilliseconds", 10), failing);
  // 1000 ms have passed of a stop of 10, so both calls try to store the end before doing anything
  // else. That is why the start answers the registry's failure and never gets to judge the state.
  EXPECT_EQ(kErrorRegistryIoFailed, agent->queryStatus(&status));
  EXPECT_EQ(kErrorRegistryIoFailed, agent->start());
}

}  // namespace
}  // namespace platform
