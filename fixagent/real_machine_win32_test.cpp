// fixagent.exe on the real machine (under Wine in the Windows build), without QV_MACHINE:
// the SNMP service's keys imported into the machine's registry by the registry editor, the
// web agent's configuration file on the system drive, and a service of our own
// (fixagent_test_agent_service.exe) installed as the first agent service. The run repairs
// the access list and the SNMP keys and restarts that service through the real service
// control manager.
//
// The Wine prefix is shared by every test of a run, so this test touches only the SNMP
// service's key, the one service and the web agent's two files, removes them before it
// starts (an aborted run may have left them) and after it ends, pass or fail. Its ctest
// entries hold the resource lock "wine_real_machine".
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fixagent/access_list.h"
#include "fixagent/agent_configuration.h"
#include "fixagent/agent_detection.h"
#include "fixagent/program_fixture.h"
#include "fixagent/snmp_steps.h"
#include "fixagent/system_drive.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "platform/windows_paths.h"
#include "testsupport/files.h"
#include "testsupport/program_runner.h"

namespace fixagent {
namespace {

using namespace std::string_literals;

constexpr const char* kSnmpServiceKey = "SYSTEM\\CurrentControlSet\\Services\\SNMP";
constexpr const char* kInput = "real_fixagent.xml";
constexpr const char* kSnmpKeys = "real_snmp_keys.reg";

// How long the test waits for the service control manager to carry out a change.
constexpr DWORD kServiceWaitMilliseconds = 15000;

// The first of the built-in agent services: the run stops and starts it after updating
// the access list. The others are not installed, so the run passes them by.
std::string agentServiceName() { return defaultAgentConfiguration().agentServices.front(); }

// The directory of this test program, where the build puts the service program too, as
// Windows names it (the service control manager starts it by that path).
std::string ownDirectory() {
  const std::string self = platform::ownExecutablePath().value_or("");
  return self.substr(0, self.find_last_of("\\/"));
}

std::string windowsForm(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// A service control manager handle, closed when it goes.
struct ScHandle {
  SC_HANDLE handle;
  explicit ScHandle(SC_HANDLE h) : handle(h) {}
  ~ScHandle() {
    if (handle != nullptr) CloseServiceHandle(handle);
  }
  ScHandle(const ScHandle&) = delete;
  ScHandle& operator=(const ScHandle&) = delete;
};

// Polls the service's state until it is wanted, for kServiceWaitMilliseconds at most.
// Returns the state seen last.
DWORD waitForState(SC_HANDLE service, DWORD wanted) {
  SERVICE_STATUS status{};
  const DWORD start = GetTickCount();
  while (QueryServiceStatus(service, &status) && status.dwCurrentState != wanted &&
         GetTickCount() - start < kServiceWaitMilliseconds) {
    Sleep(100);
  }
  return status.dwCurrentState;
}

// Stops and deletes the agent service when it is installed, and waits until the manager
// has forgotten it: Wine removes a service marked for deletion once it has stopped and its
// last handle is closed, and only then takes a new one of that name.
void removeAgentService() {
  ScHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  ASSERT_NE(nullptr, manager.handle) << GetLastError();
  {
    ScHandle service(OpenServiceA(manager.handle, agentServiceName().c_str(),
                                  SERVICE_STOP | SERVICE_QUERY_STATUS | DELETE));
    if (service.handle == nullptr) {
      ASSERT_EQ(static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST), GetLastError());
      return;
    }
    SERVICE_STATUS status{};
    ControlService(service.handle, SERVICE_CONTROL_STOP, &status);
    EXPECT_EQ(static_cast<DWORD>(SERVICE_STOPPED), waitForState(service.handle, SERVICE_STOPPED));
    if (!DeleteService(service.handle)) {
      EXPECT_EQ(static_cast<DWORD>(ERROR_SERVICE_MARKED_FOR_DELETE), GetLastError());
    }
  }
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kServiceWaitMilliseconds) {
    ScHandle service(OpenServiceA(manager.handle, agentServiceName().c_str(), SERVICE_QUERY_STATUS));
    if (service.handle == nullptr && GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST) return;
    Sleep(100);
  }
  ADD_FAILURE() << "the service " << agentServiceName() << " is still installed";
}

// Removes a file of ours from the system drive, and its directories up to the drive when
// nothing else is left in them.
void removeFromSystemDrive(const std::string& relative) {
  std::string path = systemDrive() + relative;
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
  for (size_t cut = path.rfind('\\'); cut != std::string::npos && cut > 2; cut = path.rfind('\\')) {
    path.resize(cut);
    if (!RemoveDirectoryA(path.c_str())) break;
  }
}

// The values of a key below HKEY_LOCAL_MACHINE on the real machine: text as text, a dword
// as its number; {"(no key)"} when the key cannot be opened.
std::map<std::string, std::string> valuesOf(const std::string& keyPath) {
  std::unique_ptr<platform::RegistryKey> key;
  if (platform::RegistryKey::open(platform::RegistryRoot::kLocalMachine, keyPath, &key) != platform::kErrorSuccess) {
    return {{"(no key)", ""}};
  }
  std::map<std::string, std::string> values;
  std::string name;
  platform::RegistryValue value;
  for (unsigned i = 0; key->enumValue(i, &name, &value) == platform::kErrorSuccess; ++i) {
    std::uint32_t number = 0;
    values[name] = platform::registryDwordOf(value, &number) ? std::to_string(number) : platform::registryText(value);
  }
  return values;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class RealMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    removeLeftovers();
    if (HasFatalFailure()) return;
    importSnmpKeys();
    if (HasFatalFailure()) return;
    testsupport::writeFile(systemDrive() + kWebAgentConfiguration, fixture("qtrwebagx.ini"));
    installAgentService();
    if (HasFatalFailure()) return;
    placeProgram();
  }

  void TearDown() override { removeLeftovers(); }

  // What an earlier run, or this one, put into the shared prefix.
  void removeLeftovers() {
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kSnmpServiceKey);
    removeFromSystemDrive(kWebAgentConfiguration);
    removeFromSystemDrive(kAccessListFile);
    removeAgentService();
  }

  // The registry editor takes the keys in as it would from an administrator's file. Its
  // exit code says nothing under Wine (0 even for a file that is not there), so the import
  // is checked by reading a value back.
  void importSnmpKeys() {
    const std::string regFile = windowsForm(dir_.file(kSnmpKeys));
    testsupport::writeFile(regFile, fixture(kSnmpKeys));
    unsigned long exitCode = 0;
    ASSERT_EQ(platform::kErrorSuccess,
              platform::runProgram(platform::windowsDirectory() + "\\regedit.exe", {"/s", regFile}, 30000, &exitCode));
    EXPECT_EQ(0u, exitCode);
    ASSERT_EQ("4", valuesOf(kValidCommunitiesKey)["public"]) << "the registry editor imported nothing";
  }

  // Installs the service program as the agent service, starts it and waits until it runs.
  void installAgentService() {
    const std::string command = "\"" + windowsForm(ownDirectory() + "/fixagent_test_agent_service.exe") + "\" \"" +
                                windowsForm(recordFile()) + "\"";
    ScHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    ASSERT_NE(nullptr, manager.handle) << GetLastError();
    ScHandle service(CreateServiceA(manager.handle, agentServiceName().c_str(), "fixagent test agent",
                                    SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START,
                                    SERVICE_ERROR_IGNORE, command.c_str(), nullptr, nullptr, nullptr, nullptr,
                                    nullptr));
    ASSERT_NE(nullptr, service.handle) << GetLastError();
    ASSERT_TRUE(StartServiceA(service.handle, 0, nullptr)) << GetLastError();
    ASSERT_EQ(static_cast<DWORD>(SERVICE_RUNNING), waitForState(service.handle, SERVICE_RUNNING));
  }

  // fixagent.exe and its message module in a directory of their own, with the input.
  void placeProgram() {
    std::filesystem::create_directories(dir_.file("tool"));
    for (const char* name : {"fixagent.exe", "en.dll"}) {
      std::filesystem::copy_file(testsupport::programDirectory() + "/" + name, beside(name));
    }
    testsupport::writeFile(beside("fixagent.xml"), fixture(kInput));
  }

  std::string beside(const std::string& name) const { return dir_.file("tool/" + name); }
  std::string recordFile() const { return dir_.file("service-starts.txt"); }

  // The agent service's status as the platform layer reads it.
  platform::ServiceStatus agentServiceStatus() {
    std::unique_ptr<platform::ServiceManager> manager;
    std::unique_ptr<platform::Service> service;
    platform::ServiceStatus status;
    EXPECT_EQ(platform::kErrorSuccess, platform::ServiceManager::open(platform::kScManagerConnect, &manager));
    if (manager == nullptr) return status;
    EXPECT_EQ(platform::kErrorSuccess,
              manager->openService(agentServiceName(), platform::kServiceQueryStatus, &service));
    if (service != nullptr) {
      EXPECT_EQ(platform::kErrorSuccess, service->queryStatus(&status));
    }
    return status;
  }

  // The real machine, whatever the environment of the test run says; fixagent.exe inherits
  // this environment.
  testsupport::ScopedEnv noMachine_{"QV_MACHINE", std::nullopt};
  testsupport::TempDir dir_;
};

TEST_F(RealMachineTest, RepairsTheSnmpKeysAndRestartsTheAgentService) {
  const platform::ServiceStatus before = agentServiceStatus();
  ASSERT_EQ(platform::kServiceRunning, before.state);

  testsupport::ProgramRun run;
  run.executable = beside("fixagent.exe");
  run.argv = {"fixagent"};
  const testsupport::ProgramResult result = testsupport::runConsoleProgram(run);
  ASSERT_TRUE(result.exited) << (result.timedOut ? "timed out" : "did not exit");
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  char computerName[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD nameLength = sizeof computerName;
  ASSERT_TRUE(GetComputerNameA(computerName, &nameLength));
  EXPECT_NE(std::string::npos, result.out.find("Server name: "s + computerName + "\n\nOverall Status: Normal\n"))
      << result.out;

  EXPECT_EQ(resultFileBytes(0, {0x0001, 0x0002, 0x0003, 0x0005, 0x0004, 0x0008}),
            testsupport::readFile(beside("fixagent.log")).value_or("(none)"));
  EXPECT_EQ("", testsupport::readFile(beside("fixagent.cmp")).value_or("(none)"));

  // The decoded community as read-only, and a read-write community named by a new GUID.
  std::map<std::string, std::string> communities = valuesOf(kValidCommunitiesKey);
  EXPECT_EQ("4", communities["public"]);
  EXPECT_EQ("4", communities["mgmt-ro"]);
  communities.erase("public");
  communities.erase("mgmt-ro");
  ASSERT_EQ(1u, communities.size());
  EXPECT_EQ(36u, communities.begin()->first.size()) << communities.begin()->first;
  EXPECT_EQ("8", communities.begin()->second);
  EXPECT_EQ((std::map<std::string, std::string>{{"1", "nms1"}, {"2", "nms2"}, {"3", "localhost"}}),
            valuesOf(kTrapConfigurationKey + "\\public"s));
  EXPECT_EQ((std::map<std::string, std::string>{{"1", "nms1"}, {"2", "localhost"}}), valuesOf(kPermittedManagersKey));

  // The access list is made with the administrator's hashes; the configuration file, with
  // no certificate named, stays as it was.
  std::string expectedList = defaultAccessList(defaultAgentConfiguration());
  expectedList.replace(kAdministratorPasswordHashOffset, 33, "0f1e2d3c4b5a69788796a5b4c3d2e1f0\0"s);
  expectedList.replace(kAdministratorVerifyHashOffset, 33, "00112233445566778899aabbccddeeff\0"s);
  EXPECT_EQ(expectedList, testsupport::readFile(systemDrive() + kAccessListFile).value_or("(none)"));
  EXPECT_EQ(fixture("qtrwebagx.ini"), testsupport::readFile(systemDrive() + kWebAgentConfiguration));

  // Stopped and started again, and running when the run ended: the restart waited for the
  // start to pass its start-pending phase.
  const std::string recorded = testsupport::readTextFile(recordFile()).value_or("");
  const std::vector<std::string> record = linesOf(recorded);
  ASSERT_EQ(3u, record.size()) << recorded;
  EXPECT_EQ("start " + std::to_string(before.processId), record[0]);
  EXPECT_EQ("stop", record[1]);
  const platform::ServiceStatus after = agentServiceStatus();
  EXPECT_EQ(platform::kServiceRunning, after.state);
  EXPECT_NE(before.processId, after.processId);
  EXPECT_EQ("start " + std::to_string(after.processId), record[2]);
}

}  // namespace
}  // namespace fixagent
