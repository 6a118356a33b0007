// The HTTP head of a request to one of the server's SOAP services.
//
// gSOAP's own head differs in two ways the server side was never built for: it adds an
// Accept-Encoding header (the library is built with compression), and it leaves the port out
// of Host for https on port 443. The proxies therefore write the head themselves, through
// gSOAP's fpost hook, with this function.
#ifndef QV_RCMD_SOAP_HTTP_REQUEST_HEAD_H_
#define QV_RCMD_SOAP_HTTP_REQUEST_HEAD_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace rcmd_soap {

// Returns the request line and headers of a POST of contentLength bytes to path on host and
// port, with action as its SOAPAction, up to and including the blank line: Host carries
// ":port" unless the port is 80, and an IPv6 address in brackets.
std::string httpRequestHead(std::string_view host, int port, std::string_view path,
                            std::string_view action, uint64_t contentLength);

}  // namespace rcmd_soap

#endif  // QV_RCMD_SOAP_HTTP_REQUEST_HEAD_H_
