#include "rcmd/soap/soap_proxy.h"

#include "rcmd/soap/endpoint_url.h"
#include "rcmd/soap/http_request_head.h"
#include "rcmd/soap/latin1_text.h"
#include "soapH.h"

namespace rcmd_soap {

namespace {

// gSOAP's fpost hook: writes the HTTP head of the request (see http_request_head.h).
int postRequestHead(struct soap* soap, const char* /*endpoint*/, const char* host, int port,
                    const char* path, const char* action, ULONG64 count) {
  std::string head = httpRequestHead(host, port, path, action != nullptr ? action : "", count);
  return soap_send_raw(soap, head.data(), head.size());
}

}  // namespace

SoapProxy::SoapProxy(const char* defaultEndpoint) : soap_(soap_new()), endpoint_(defaultEndpoint) {
  if (soap_ == nullptr) return;
  soap_->fpost = postRequestHead;
  checks_.install(soap_);
  // Text is read into UTF-8, so that a character without a byte of its own is seen (gSOAP
  // would otherwise keep only its low byte); keepAsLatin1 makes the client's form of it.
  soap_set_imode(soap_, SOAP_C_UTFSTRING);
  // Without a connection gSOAP would send to and read from these descriptors, standard
  // output and input; endpoint checks keep it from trying, and these make sure it never could.
  soap_->sendfd = -1;
  soap_->recvfd = -1;
#ifdef MSG_NOSIGNAL
  // A server that drops the connection while we send must fail the call, not end the
  // process with SIGPIPE.
  soap_->socket_flags = MSG_NOSIGNAL;
#endif
}

SoapProxy::~SoapProxy() {
  if (soap_ == nullptr) return;
  soap_destroy(soap_);
  soap_end(soap_);
  soap_free(soap_);
}

void SoapProxy::freeResults() {
  if (soap_ == nullptr) return;
  soap_destroy(soap_);
  soap_end(soap_);
}

int SoapProxy::fail(int code, const std::string& text) {
  error_ = code;
  faultCode_ = "SOAP-ENV:Client";
  faultString_ = text;
  faultDetail_.clear();
  return code;
}

int SoapProxy::call(const char* action, const std::string& request, const ResponseReader& read) {
  if (soap_ == nullptr) return fail(SOAP_EOM, "Out of memory: the proxy has no SOAP context");
  // Not handed to gSOAP, which would talk over the standard streams (endpoint_url.h); the
  // call fails as one to a server that cannot be reached does.
  if (!isServiceEndpoint(endpoint_)) {
    return fail(SOAP_TCP_ERROR, "The endpoint is not an http:// or https:// URL with a host");
  }
  // gSOAP keeps the endpoint in a fixed buffer and would cut a longer one.
  if (endpoint_.size() >= sizeof(soap_->endpoint)) {
    return fail(SOAP_USER_ERROR, "The endpoint URL is longer than " +
                                       std::to_string(sizeof(soap_->endpoint) - 1) + " bytes");
  }
  checks_.reset();
  int status = exchange(action, request, read);
  // A refusal stands even when gSOAP went on after it (see response_checks.h).
  if (checks_.refusal()) return fail(checks_.refusal()->error, checks_.refusal()->text);
  if (status != SOAP_OK) return keepFault();
  error_ = SOAP_OK;
  faultCode_.clear();
  faultString_.clear();
  faultDetail_.clear();
  return SOAP_OK;
}

int SoapProxy::exchange(const char* action, const std::string& request,
                        const ResponseReader& read) {
  soap_begin(soap_);
  // A SOAP 1.2 response switches the context to 1.2; every request is 1.1 again.
  soap_set_version(soap_, 1);
  // The fault of an earlier call would otherwise stand in for the description of this one.
  soap_->fault = nullptr;

  // The counting pass gives Content-Length; then the same bytes go out on a new connection.
  if (soap_begin_count(soap_) || soap_send_raw(soap_, request.data(), request.size()) ||
      soap_end_count(soap_)) {
    return soap_->error;
  }
  if (soap_connect(soap_, endpoint_.c_str(), action) ||
      soap_send_raw(soap_, request.data(), request.size()) || soap_end_send(soap_)) {
    return soap_closesock(soap_);
  }
  if (soap_begin_recv(soap_) || soap_envelope_begin_in(soap_) || soap_recv_header(soap_) ||
      soap_body_begin_in(soap_)) {
    return soap_closesock(soap_);
  }
  // A Fault in the body: gSOAP reads it, closes the connection and returns its error code.
  if (soap_recv_fault(soap_, 1)) return soap_->error;
  // The first body element is neither a Fault (seen above) nor the response element.
  if (!read(soap_)) return soap_closesock(soap_);
  // soap_end_recv resolves the multi-reference values and fails on an undefined one.
  if (soap_body_end_in(soap_) == SOAP_OK && soap_envelope_end_in(soap_) == SOAP_OK) {
    soap_end_recv(soap_);
  }
  // Closes the connection and returns the error of the steps above, if any.
  return soap_closesock(soap_);
}

int SoapProxy::keepFault() {
  error_ = soap_->error;
  // Fills in code and text for the library's own errors; a server's fault stays as sent.
  soap_set_fault(soap_);
  const char** code = soap_faultcode(soap_);
  const char** text = soap_faultstring(soap_);
  const char** detail = soap_faultdetail(soap_);
  faultCode_ = latin1Message(code != nullptr ? *code : nullptr);
  faultString_ = latin1Message(text != nullptr ? *text : nullptr);
  faultDetail_ = latin1Message(detail != nullptr ? *detail : nullptr);
  return error_;
}

bool SoapProxy::keepAsLatin1(const char* element, char* text) {
  if (utf8ToLatin1(text)) return true;
  fail(SOAP_UTF_ERROR, std::string("The ") + element +
                           " from the server holds a character above U+00FF, which the client"
                           " cannot send back unchanged");
  return false;
}

}  // namespace rcmd_soap
