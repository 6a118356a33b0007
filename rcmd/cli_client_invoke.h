// The client's side of the command service: starts the command (invoke) and asks for its
// state (checkStatus), each call sending the command's environment again.
//
// The proxy's SOAP context gets the client's TLS settings at construction; a failed set-up
// keeps the default endpoint and prints nothing. A failed call leaves its fault in
// lastFault(), which the caller checks right after each call: present means the returned
// result is not to be used.
#ifndef QV_RCMD_CLI_CLIENT_INVOKE_H_
#define QV_RCMD_CLI_CLIENT_INVOKE_H_

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rcmd/clif_result.h"
#include "rcmd/soap/clifservice_soap_binding.h"
#include "rcmd/soap_fault.h"

namespace rcmdclient {

class CLIClientInvoke {
 public:
  using Environment = std::map<std::string, std::string>;

  CLIClientInvoke(const std::string& url, const std::string& installDir, std::FILE* console = stdout);

  // Starts the command words on the server for the token's holder.
  ClifResult invoke(const std::string& token, const std::string& user, const Environment& environment,
                    const std::vector<std::string>& commandWords);

  // Sends input (possibly empty) and whether standard input is still open; returns the next
  // state of the run sessionId names.
  ClifResult checkStatus(const std::string& token, const std::string& sessionId, const Environment& environment,
                         const std::string& input, bool inputOpen);

  // The fault of the last failed call, or nothing after a success.
  const std::optional<SoapFault>& lastFault() const { return lastFault_; }

  // The endpoint calls go to.
  const std::string& endpoint() const { return proxy_.endpoint(); }

 private:
  // Turns a call's outcome into a result: a copy of the record, or an empty result with the
  // fault kept.
  ClifResult outcome(int status, const ns1__clifstatus* record);

  clifserviceSoapBinding proxy_;
  std::optional<SoapFault> lastFault_;
  std::FILE* console_;
};

}  // namespace rcmdclient

#endif  // QV_RCMD_CLI_CLIENT_INVOKE_H_
