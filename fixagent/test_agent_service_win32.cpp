// A Windows service that stands in for a management agent service in the real machine's
// test (real_machine_win32_test.cpp): it runs until the service control manager tells it
// to stop, and appends a line to the file named by its first argument each time it has
// started ("start <process id>") and when it stops ("stop"), so the test can tell a
// restart from a service left alone.
//
// Its start passes through start pending with an advancing check point before it runs, as
// an agent's start does: a restart that does not wait for it finds it not yet running.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// How many check points the start passes, and the pause between two of them.
constexpr DWORD kStartCheckPoints = 3;
constexpr DWORD kStartStepMilliseconds = 200;

SERVICE_STATUS_HANDLE statusHandle = nullptr;
HANDLE stopRequested = nullptr;
std::string recordFile;

// Tells the service control manager the service's state; only a running service takes
// the stop control.
void report(DWORD state, DWORD checkPoint, DWORD waitHint) {
  SERVICE_STATUS status{};
  status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  status.dwCurrentState = state;
  status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
  status.dwWin32ExitCode = NO_ERROR;
  status.dwCheckPoint = checkPoint;
  status.dwWaitHint = waitHint;
  SetServiceStatus(statusHandle, &status);
}

// Appends line to the record file.
void record(const std::string& line) {
  FILE* file = fopen(recordFile.c_str(), "a");
  if (file == nullptr) return;
  fprintf(file, "%s\n", line.c_str());
  fclose(file);
}

DWORD WINAPI handleControl(DWORD control, DWORD, void*, void*) {
  switch (control) {
    case SERVICE_CONTROL_STOP:
      report(SERVICE_STOP_PENDING, 1, 5000);
      SetEvent(stopRequested);
      return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE:
      return NO_ERROR;  // the manager answers with the state last reported
    default:
      return ERROR_CALL_NOT_IMPLEMENTED;
  }
}

void WINAPI serviceMain(DWORD, char**) {
  // The name is not looked at for a service that has its process to itself.
  statusHandle = RegisterServiceCtrlHandlerExA("", handleControl, nullptr);
  if (statusHandle == nullptr) return;
  stopRequested = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  for (DWORD checkPoint = 1; checkPoint <= kStartCheckPoints; ++checkPoint) {
    report(SERVICE_START_PENDING, checkPoint, 4 * kStartStepMilliseconds);
    Sleep(kStartStepMilliseconds);
  }
  // Recorded before it reports running: whoever sees it running finds its start recorded.
  record("start " + std::to_string(GetCurrentProcessId()));
  report(SERVICE_RUNNING, 0, 0);
  WaitForSingleObject(stopRequested, INFINITE);
  record("stop");
  report(SERVICE_STOPPED, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: fixagent_test_agent_service RECORD-FILE (started as a service)\n");
    return 2;
  }
  recordFile = argv[1];
  char name[] = "";
  SERVICE_TABLE_ENTRYA table[] = {{name, serviceMain}, {nullptr, nullptr}};
  return StartServiceCtrlDispatcherA(table) ? 0 : static_cast<int>(GetLastError());
}
