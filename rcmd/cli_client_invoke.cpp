#include "rcmd/cli_client_invoke.h"

#include <stdsoap2.h>

#include "rcmd/client_debug.h"
#include "rcmd/tls_settings.h"

namespace rcmdclient {
namespace {

// The environment as the service's map: its items point into the table, which outlives the
// call.
class EnvironmentMap {
 public:
  explicit EnvironmentMap(const CLIClientInvoke::Environment& environment) {
    items_.reserve(environment.size());
    for (const auto& [name, value] : environment) items_.push_back(ns3__mapItem{name.c_str(), value.c_str()});
    for (const ns3__mapItem& item : items_) pointers_.push_back(&item);
    map_.__sizeitem = static_cast<int>(pointers_.size());
    map_.item = pointers_.empty() ? nullptr : pointers_.data();
  }
  const ns3__Map* get() const { return &map_; }

 private:
  std::vector<ns3__mapItem> items_;
  std::vector<const ns3__mapItem*> pointers_;
  ns3__Map map_;
};

std::string bytesOf(const xsd__base64Binary& buffer) {
  if (buffer.__ptr == nullptr || buffer.__size <= 0) return "";
  return std::string(reinterpret_cast<const char*>(buffer.__ptr), static_cast<size_t>(buffer.__size));
}

}  // namespace

CLIClientInvoke::CLIClientInvoke(const std::string& url, const std::string& installDir, std::FILE* console)
    : console_(console) {
  lastFault_ = setUpProxy(&proxy_, url, installDir);
}

ClifResult CLIClientInvoke::invoke(const std::string& token, const std::string& user, const Environment& environment,
                                   const std::vector<std::string>& commandWords) {
  if (CLIENT_DEBUG) std::fputs("++++++++++++CLIClientInvoke::invoke()+++++++++++++++++++++\n", console_);
  const EnvironmentMap map(environment);
  std::vector<const char*> words;
  for (const std::string& word : commandWords) words.push_back(word.c_str());
  ArrayOf_USCORExsd_USCOREstring array;
  array.__ptr = words.empty() ? nullptr : words.data();
  array.__size = static_cast<int>(words.size());
  lastFault_.reset();
  ns1__clifstatus* record = nullptr;
  const int status = proxy_.invoke(token, user, map.get(), &array, record);
  return outcome(status, record);
}

ClifResult CLIClientInvoke::checkStatus(const std::string& token, const std::string& sessionId,
                                        const Environment& environment, const std::string& input, bool inputOpen) {
  if (CLIENT_DEBUG) std::fputs("++++++++++++CLIClientInvoke::checkStatus()+++++++++++++++++++++\n", console_);
  // No input is an empty buffer, never a nil one.
  unsigned char none = 0;
  std::string bytes = input;
  xsd__base64Binary in3;
  in3.__ptr = bytes.empty() ? &none : reinterpret_cast<unsigned char*>(bytes.data());
  in3.__size = static_cast<int>(bytes.size());
  const EnvironmentMap map(environment);
  lastFault_.reset();
  ns1__clifstatus* record = nullptr;
  const int status = proxy_.status(token, sessionId, map.get(), in3, inputOpen, record);
  return outcome(status, record);
}

ClifResult CLIClientInvoke::outcome(int status, const ns1__clifstatus* record) {
  ClifResult result;
  if (status != SOAP_OK) {
    lastFault_ = keptFault(proxy_);
  } else if (record == nullptr) {
    // A response without a status says nothing of the command: a failed call, not a made-up
    // result.
    lastFault_ = SoapFault{"SOAP-ENV:Client", "The server's response carries no command status", ""};
  } else {
    result.sessionId = record->sessionId != nullptr ? record->sessionId : "";
    result.complete = record->complete;
    result.pollPeriod = clampPollPeriod(record->pollPeriod);
    result.returnCode = record->returnCode;
    result.err = bytesOf(record->err);
    result.errOpen = record->errOpen;
    result.out = bytesOf(record->out);
    result.outOpen = record->outOpen;
    if (CLIENT_DEBUG) printClifResult(result, console_);
  }
  // The result is a copy; what the library holds for the response can go, so a long run
  // does not gather every piece of its output in memory.
  proxy_.freeResults();
  return result;
}

}  // namespace rcmdclient
