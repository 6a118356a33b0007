/*
 * Prepares a service proxy's SOAP context for TLS and turns the SOAP library's faults into plain
 * strings. setUpProxy runs applyTlsSettings on the proxy's own context and sets the endpoint only
 * if that returned true; otherwise the caller gets the fault faultOf read from the context.
 * keptFault serves the later stage, when a call through the proxy has failed.
 */
#include "rcmd/tls_settings.h"

#include <openssl/ssl.h>
#include <stdsoap2.h>

#include <cstdio>
#include <mutex>

#include "rcmd/client_debug.h"
#include "rcmd/soap/soap_proxy.h"

namespace rcmdclient {
namespace {

// Both the field's address and the pointer in it may be null; either gives an empty string, as a
// std::string must not be built from null.
std::string text(const char** field) { return field != nullptr && *field != nullptr ? *field : ""; }

}  // namespace

SoapFault faultOf(struct soap* soap) {
  SoapFault fault;
  if (soap == nullptr) return fault;
  fault.code = text(soap_faultcode(soap));
  fault.text = text(soap_faultstring(soap));
  fault.detail = text(soap_faultdetail(soap));
  return fault;
}

bool applyTlsSettings(struct soap* soap, const std::string& installDir, SoapFault* fault) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { soap_ssl_init(); });
  // A null context returns false without writing *fault, so setUpProxy then returns a fault whose
  // three strings are empty.
  if (soap == nullptr) return false;
  const std::string certificates = installDir + "server_cert.pem";
  const std::string randomFile = installDir + "randomfile";
  // SOAP_SSL_DEFAULT asks for the server's certificate and checks its host name.
  if (soap_ssl_client_context(soap, SOAP_SSL_DEFAULT, nullptr, nullptr, certificates.c_str(), nullptr,
                              randomFile.c_str()) != SOAP_OK) {
    *fault = faultOf(soap);
    return false;
  }
  // Certificates the host's TLS library trusts count too.
  if (soap->ctx != nullptr) SSL_CTX_set_default_verify_paths(soap->ctx);
  return true;
}

std::optional<SoapFault> setUpProxy(rcmd_soap::SoapProxy* proxy, const std::string& url,
                                    const std::string& installDir) {
  SoapFault fault;
  if (applyTlsSettings(proxy->context(), installDir, &fault)) {
    proxy->setEndpoint(url);
    return std::nullopt;
  }
  if (CLIENT_DEBUG && proxy->context() != nullptr) soap_print_fault(proxy->context(), stderr);
  return fault;
}

SoapFault keptFault(const rcmd_soap::SoapProxy& proxy) {
  SoapFault fault{proxy.faultCode(), proxy.faultString(), proxy.faultDetail()};
  if (CLIENT_DEBUG) {
    std::fprintf(stderr, "SOAP fault %d: %s\n%s\n", proxy.error(), fault.text.c_str(), fault.detail.c_str());
  }
  return fault;
}

}  // namespace rcmdclient
