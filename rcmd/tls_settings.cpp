#include "rcmd/tls_settings.h"

#include <openssl/ssl.h>
#include <stdsoap2.h>

#include <mutex>

namespace rcmdclient {
namespace {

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

}  // namespace rcmdclient
