// libFuzzer target: how rcmdclient reads what the server answers, through the client's
// own proxies (QvpiMainSoapBinding, clifserviceSoapBinding) and gSOAP's whole receive path
// (HTTP head, chunks, envelope, multi-reference values, faults).
//
// No network: the proxies' gSOAP contexts get transport hooks that hand each call the next
// scripted HTTP response from the input and drop what the client sends. The input is a
// list of calls separated by the line "=====": each starts with one letter naming the call
// (L logon, R logonAsRoot, C getCMSConfigPath, I invoke, anything else status) followed by
// the bytes the server answers with. A call beyond the script meets a closed connection.
//
// Besides surviving, every call must return what error() says, and a call that succeeds
// must hand out a result whose every member is readable: the sanitizers see the whole of
// each string and byte buffer, and UndefinedBehaviorSanitizer checks each flag is a bool.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "rcmd/soap/clifservice_soap_binding.h"
#include "rcmd/soap/qvpi_main_soap_binding.h"

namespace {

constexpr std::string_view kSeparator = "\n=====\n";
// A client makes a logon, an invoke and status calls; many more add nothing new.
constexpr size_t kMaxCalls = 12;
// Stands for the connection; never a real descriptor, and nothing is done with it.
constexpr SOAP_SOCKET kFakeSocket = 0x7ff0;

// The answers still to come and the one being read, shared by both proxies' contexts.
struct Script {
  std::vector<std::string_view> answers;
  size_t next = 0;
  std::string_view reading;
};

// The script of the input being run. The client keeps its own state in soap->user, so the
// hooks find the script here; the fuzzer runs one input at a time.
Script* current = nullptr;

Script& scriptOf(struct soap*) { return *current; }

SOAP_SOCKET openConnection(struct soap* soap, const char*, const char*, int) {
  Script& script = scriptOf(soap);
  script.reading = script.next < script.answers.size() ? script.answers[script.next] : std::string_view();
  ++script.next;
  soap->socket = kFakeSocket;
  return kFakeSocket;
}

int sendBytes(struct soap*, const char*, size_t) { return SOAP_OK; }

size_t receiveBytes(struct soap* soap, char* buffer, size_t size) {
  std::string_view& reading = scriptOf(soap).reading;
  const size_t count = std::min(size, reading.size());
  std::memcpy(buffer, reading.data(), count);
  reading.remove_prefix(count);
  return count;
}

int closeConnection(struct soap* soap) {
  soap->socket = SOAP_INVALID_SOCKET;
  return SOAP_OK;
}

// A connection is never kept between calls; this makes sure gSOAP opens a new one.
int connectionGone(struct soap*) { return SOAP_EOF; }

void scriptTransport(struct soap* soap) {
  soap->fopen = openConnection;
  soap->fsend = sendBytes;
  soap->frecv = receiveBytes;
  soap->fclose = closeConnection;
  soap->fpoll = connectionGone;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_soap_responses: %s\n", what);
  std::abort();
}

// Folds every byte of a result into a value that is used, so that none of the reads can
// be left out, and each is seen by the sanitizers.
volatile unsigned sink;

void touch(const char* text) {
  if (text != nullptr) sink = sink + static_cast<unsigned>(std::strlen(text));
}

void touch(const xsd__base64Binary& bytes) {
  if (bytes.__size < 0) fail("a byte buffer of negative size");
  if (bytes.__size > 0 && bytes.__ptr == nullptr) fail("a byte buffer without bytes");
  for (int i = 0; i < bytes.__size; ++i) sink = sink + bytes.__ptr[i];
}

void touch(const ns1__clifstatus* record) {
  if (record == nullptr) return;
  sink = sink + record->complete + record->errOpen + record->outOpen;
  sink = sink + static_cast<unsigned>(record->pollPeriod) + static_cast<unsigned>(record->returnCode);
  touch(record->err);
  touch(record->out);
  touch(record->sessionId);
}

void checkOutcome(const rcmd_soap::SoapProxy& proxy, int status) {
  if (status != proxy.error()) fail("a call returned other than its error()");
  if (status == SOAP_OK && !proxy.faultString().empty()) fail("a successful call kept a fault");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Script script;
  for (std::string_view input(reinterpret_cast<const char*>(data), size);;) {
    const size_t end = input.find(kSeparator);
    script.answers.push_back(input.substr(0, end));
    if (end == std::string_view::npos || script.answers.size() == kMaxCalls) break;
    input.remove_prefix(end + kSeparator.size());
  }

  // One pair of proxies for the whole run, as the client keeps its proxies for all its
  // calls: making a gSOAP context costs more than reading most responses.
  static QvpiMainSoapBinding logonService;
  static clifserviceSoapBinding commandService;
  static const bool scripted = [] {
    if (logonService.context() == nullptr || commandService.context() == nullptr) std::abort();
    scriptTransport(logonService.context());
    scriptTransport(commandService.context());
    return true;
  }();
  (void)scripted;
  current = &script;

  const std::vector<std::string_view> calls = script.answers;
  for (std::string_view& answer : script.answers) {
    if (!answer.empty()) answer.remove_prefix(1);  // the call's letter
  }
  const char* arguments[] = {"qvexec", "-v"};
  const ArrayOf_USCORExsd_USCOREstring command{arguments, 2};
  unsigned char key[] = {0x30, 0x82, 0x01};
  for (std::string_view call : calls) {
    std::string text;
    ns1__clifstatus* record = nullptr;
    int status = SOAP_OK;
    switch (call.empty() ? 'S' : call.front()) {
      case 'L':
        status = logonService.logon("admin", "secret", text);
        checkOutcome(logonService, status);
        break;
      case 'R':
        status = logonService.logonAsRoot({key, sizeof key}, "admin", text);
        checkOutcome(logonService, status);
        break;
      case 'C':
        status = logonService.getCMSConfigPath(text);
        checkOutcome(logonService, status);
        break;
      case 'I':
        status = commandService.invoke("token", "admin", nullptr, &command, record);
        checkOutcome(commandService, status);
        break;
      default:
        status = commandService.status("token", "s-1", nullptr, {}, true, record);
        checkOutcome(commandService, status);
        break;
    }
    // Replaying a finding with QV_FUZZ_TRACE set shows how far each call got.
    static const bool trace = std::getenv("QV_FUZZ_TRACE") != nullptr;
    if (trace) {
      const rcmd_soap::SoapProxy& proxy =
          std::string_view("LRC").find(call.empty() ? 'S' : call.front()) != std::string_view::npos
              ? static_cast<const rcmd_soap::SoapProxy&>(logonService)
              : commandService;
      std::fprintf(stderr, "call %c: status %d %s%s\n", call.empty() ? 'S' : call.front(), status,
                   proxy.faultString().c_str(), record != nullptr ? " (record)" : "");
    }
    if (status == SOAP_OK) touch(record);
    touch(text.c_str());
  }
  logonService.freeResults();
  commandService.freeResults();
  return 0;
}
