// What the client's two service proxies share: one gSOAP context, one endpoint URL, the
// call sequence of an operation and the fault of the last failed call.
//
// A call is one HTTP/1.1 POST on a new connection, closed after the response; the proxy
// sets no time-out, no HTTP authentication and no proxy server, so a call waits for the
// server as long as the connection lasts. An https endpoint is reached over TLS with the
// settings made on context() (soap_ssl_client_context and friends); an http one in plain
// text.
//
// Every operation returns SOAP_OK (0) or gSOAP's error code: a SOAP fault from the server
// (SOAP_FAULT), a transport error (SOAP_TCP_ERROR, SOAP_SSL_ERROR, SOAP_EOF, an HTTP status
// code), an XML or type error (SOAP_TAG_MISMATCH, SOAP_TYPE, SOAP_MISSING_ID, ...), a
// response the proxy's own checks refuse (response_checks.h: SOAP_HTTP_ERROR for an unusable
// Content-Length, SOAP_DUPLICATE_ID, the reader's error for an unreadable referenced value),
// SOAP_USER_ERROR for an argument that cannot be sent (nothing is sent then), SOAP_TCP_ERROR
// without any connection for an endpoint that is not http:// or https:// with a host
// (endpoint_url.h), SOAP_UTF_ERROR for a returned text the client could not send back
// unchanged (see latin1_text.h), or SOAP_EOM when the proxy has no context. The fault is
// kept until the next call; a failed call leaves its output argument unset.
//
// Results live in the context's memory and stay valid until the proxy is destroyed or
// freeResults() is called. A proxy is used by one thread at a time. The operations of the
// derived proxies are virtual and follow the destructor in the order they are declared.
#ifndef QV_RCMD_SOAP_SOAP_PROXY_H_
#define QV_RCMD_SOAP_SOAP_PROXY_H_

#include <functional>
#include <string>
#include <utility>

#include "rcmd/soap/response_checks.h"
#include "stdsoap2.h"

namespace rcmd_soap {

class SoapProxy {
 public:
  virtual ~SoapProxy();
  SoapProxy(const SoapProxy&) = delete;
  SoapProxy& operator=(const SoapProxy&) = delete;

  // The gSOAP context of this proxy, for the TLS set-up of https endpoints; null when it
  // could not be created (out of memory).
  struct soap* context() const { return soap_; }

  // The URL that calls go to.
  const std::string& endpoint() const { return endpoint_; }
  void setEndpoint(std::string endpoint) { endpoint_ = std::move(endpoint); }

  // gSOAP's error code of the last call; SOAP_OK after a success or before any call.
  int error() const { return error_; }
  // The fault of the last failed call: its code ("faultcode"), its text ("faultstring") and
  // its detail ("detail", empty when it has none). Empty after a success. For failures of
  // the library's own (transport, XML) they hold gSOAP's description.
  const std::string& faultCode() const { return faultCode_; }
  const std::string& faultString() const { return faultString_; }
  const std::string& faultDetail() const { return faultDetail_; }

  // Releases the memory gSOAP holds for the results of earlier calls; pointers into those
  // results become invalid.
  void freeResults();

 protected:
  // Creates the context; calls go to defaultEndpoint until setEndpoint.
  explicit SoapProxy(const char* defaultEndpoint);

  // Reads the response element from the context after the Body start; returns false with
  // the context's error set when it is not there or not readable.
  using ResponseReader = std::function<bool(struct soap*)>;

  // Sends request (a whole envelope) with action as its SOAPAction, reads the response with
  // read and keeps the outcome. Returns SOAP_OK or the error code.
  int call(const char* action, const std::string& request, const ResponseReader& read);

  // Fails a call for a reason the client finds itself: keeps code and text as the fault.
  // Returns code.
  int fail(int code, const std::string& text);

  // Rewrites text, the value of a result element, in the client's one-byte form. Returns
  // false, failing the call with SOAP_UTF_ERROR, when it cannot be.
  bool keepAsLatin1(const char* element, char* text);

 private:
  // Sends the request and receives the response; returns SOAP_OK or the context's error.
  int exchange(const char* action, const std::string& request, const ResponseReader& read);
  // Keeps the context's error and fault. Returns the error.
  int keepFault();

  struct soap* soap_;
  // What the context's hooks check in each response (response_checks.h).
  ResponseChecks checks_;
  std::string endpoint_;
  int error_ = 0;
  std::string faultCode_;
  std::string faultString_;
  std::string faultDetail_;
};

}  // namespace rcmd_soap

#endif  // QV_RCMD_SOAP_SOAP_PROXY_H_
