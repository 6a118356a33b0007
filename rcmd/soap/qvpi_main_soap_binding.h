// QvpiMainSoapBinding, the proxy of the server's logon service: it turns a user's password,
// or the server's own key bytes, into a logon token, and tells where the server keeps its
// configuration.
//
// Operations of the ns0 namespace ("urn:QvpiMain5_0"), SOAPAction "". A fresh proxy calls
// the default endpoint https://localhost:50001/qvsoap/services/QvpiMain5_0; TLS settings
// go on context() before the first call. See soap_proxy.h for results and failures.
#ifndef QV_RCMD_SOAP_QVPI_MAIN_SOAP_BINDING_H_
#define QV_RCMD_SOAP_QVPI_MAIN_SOAP_BINDING_H_

#include <string>

#include "rcmd/soap/soap_proxy.h"
#include "rcmd/soap/soap_types.h"

class QvpiMainSoapBinding : public rcmd_soap::SoapProxy {
 public:
  // The logon service's default endpoint.
  static constexpr const char* kDefaultEndpoint =
      "https://localhost:50001/qvsoap/services/QvpiMain5_0";

  // Creates the proxy with a gSOAP context of its own, aimed at the default endpoint.
  QvpiMainSoapBinding();
  // Releases the context and everything gSOAP allocated in it.
  ~QvpiMainSoapBinding() override;

  // Logs username on with password; stores the logon token (possibly empty) in logonReturn.
  virtual int logon(const std::string& username, const std::string& password,
                    std::string& logonReturn);
  // Logs username on with the bytes of the server's key file; the key goes first on the
  // wire. Stores the logon token in logonAsRootReturn.
  virtual int logonAsRoot(xsd__base64Binary cmsPrivateKeyBytes, const std::string& username,
                          std::string& logonAsRootReturn);
  // Stores the directory of the server's configuration, a path on the server's machine, in
  // getCMSConfigPathReturn.
  virtual int getCMSConfigPath(std::string& getCMSConfigPathReturn);
};

#endif  // QV_RCMD_SOAP_QVPI_MAIN_SOAP_BINDING_H_
