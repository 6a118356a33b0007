// The TLS settings both service clients put on their proxy's SOAP context: the server must
// prove itself with a certificate that verifies against the installation's
// "server_cert.pem" (and the TLS library's default locations) and that names the endpoint's
// host; the client shows no certificate of its own; the random generator is seeded from the
// installation's "randomfile". Plain http endpoints are not affected.
#ifndef QV_RCMD_TLS_SETTINGS_H_
#define QV_RCMD_TLS_SETTINGS_H_

#include <optional>
#include <string>

#include "rcmd/soap_fault.h"

struct soap;

namespace rcmd_soap {
class SoapProxy;
}

namespace rcmdclient {

// Applies the settings to soap, with the files of installDir (which ends in a separator).
// The TLS library is initialised once per process, on the first call. Returns false, with
// the library's fault in *fault, when the set-up fails (a file missing or unreadable).
bool applyTlsSettings(struct soap* soap, const std::string& installDir, SoapFault* fault);

// Returns the fault the SOAP library holds in soap after a failure.
SoapFault faultOf(struct soap* soap);

// Readies a service proxy: applies the settings to its own context and, when that works,
// points it at url. After a failed set-up the proxy keeps its default endpoint and the
// set-up's fault is returned (the debug build also reports it on standard error).
std::optional<SoapFault> setUpProxy(rcmd_soap::SoapProxy* proxy, const std::string& url,
                                    const std::string& installDir);

// Returns the fault of the proxy's last failed call (the debug build also reports it on
// standard error).
SoapFault keptFault(const rcmd_soap::SoapProxy& proxy);

}  // namespace rcmdclient

#endif  // QV_RCMD_TLS_SETTINGS_H_
