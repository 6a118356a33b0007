/*
 * Carries out the three logon operations, each in the same steps: a RequestWriter builds the
 * envelope, call() sends it and runs a lambda that parses the response element, and the result
 * string is checked and copied out. The caller's output string is assigned only in the last step,
 * so it keeps its old value on every failure. Each operation returns SOAP_OK or an error status.
 */
#include "rcmd/soap/qvpi_main_soap_binding.h"

#include "rcmd/soap/request_writer.h"
#include "soapH.h"

namespace {

// The logon operations carry an empty SOAPAction.
const char kAction[] = "";

// Returns text, or "" for an absent (nil) result.
std::string textOf(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

QvpiMainSoapBinding::QvpiMainSoapBinding() : SoapProxy(kDefaultEndpoint) {}

QvpiMainSoapBinding::~QvpiMainSoapBinding() = default;

int QvpiMainSoapBinding::logon(const std::string& username, const std::string& password,
                               std::string& logonReturn) {
  rcmd_soap::RequestWriter request("ns0:logon");
  std::string err;
  // The first parameter that cannot be written, such as one holding byte 0, ends the chain, and
  // the method returns before anything is sent.
  if (!request.addString("username", username, &err) ||
      !request.addString("password", password, &err)) {
    return fail(SOAP_USER_ERROR, err);
  }
  ns0__logonResponse* response = nullptr;
  // The lambda stores the parsed response in the enclosing variable; a null from the parser makes
  // it return false.
  int status = call(kAction, request.finish(), [&](struct soap* soap) {
    response = soap_get_ns0__logonResponse(soap, nullptr, "ns0:logonResponse", nullptr);
    return response != nullptr;
  });
  // This return has to come before response is used, because the pointer may still be null after a
  // failed call.
  if (status != SOAP_OK) return status;
  if (!keepAsLatin1("logonReturn", response->logonReturn)) return error();
  // textOf makes a std::string of its own, so the caller's result does not depend on the parsed
  // response staying in memory.
  logonReturn = textOf(response->logonReturn);
  return SOAP_OK;
}

int QvpiMainSoapBinding::logonAsRoot(xsd__base64Binary cmsPrivateKeyBytes,
                                     const std::string& username,
                                     std::string& logonAsRootReturn) {
  rcmd_soap::RequestWriter request("ns0:logonAsRoot");
  std::string err;
  // The order of these two calls is the order on the wire, so the key must stay ahead of the user
  // name.
  if (!request.addBase64("cmsPrivateKeyBytes", cmsPrivateKeyBytes, &err) ||
      !request.addString("username", username, &err)) {
    return fail(SOAP_USER_ERROR, err);
  }
  ns0__logonAsRootResponse* response = nullptr;
  int status = call(kAction, request.finish(), [&](struct soap* soap) {
    response =
        soap_get_ns0__logonAsRootResponse(soap, nullptr, "ns0:logonAsRootResponse", nullptr);
    return response != nullptr;
  });
  if (status != SOAP_OK) return status;
  if (!keepAsLatin1("logonAsRootReturn", response->logonAsRootReturn)) return error();
  logonAsRootReturn = textOf(response->logonAsRootReturn);
  return SOAP_OK;
}

// With no parameters to refuse, there is no failure path before the call.
int QvpiMainSoapBinding::getCMSConfigPath(std::string& getCMSConfigPathReturn) {
  rcmd_soap::RequestWriter request("ns0:getCMSConfigPath");
  ns0__getCMSConfigPathResponse* response = nullptr;
  int status = call(kAction, request.finish(), [&](struct soap* soap) {
    response = soap_get_ns0__getCMSConfigPathResponse(soap, nullptr,
                                                      "ns0:getCMSConfigPathResponse", nullptr);
    return response != nullptr;
  });
  if (status != SOAP_OK) return status;
  if (!keepAsLatin1("getCMSConfigPathReturn", response->getCMSConfigPathReturn)) return error();
  getCMSConfigPathReturn = textOf(response->getCMSConfigPathReturn);
  return SOAP_OK;
}
