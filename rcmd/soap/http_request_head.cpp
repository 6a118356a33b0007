/*
 * Assembles the request line and headers of a SOAP POST by appending to one string, in a fixed
 * order; the User-Agent value is worked out from gSOAP's version macro.
 */
#include "rcmd/soap/http_request_head.h"

#include "stdsoap2.h"

namespace rcmd_soap {

namespace {

// The library's identification, "gSOAP/2.8" for every 2.8 release (GSOAP_VERSION is
// major, two digits of minor, three of patch: 208124).
std::string userAgent() {
  // For 208124, dividing by 100000 gives 2, and 208124 / 1000 % 100 gives 8.
  return "gSOAP/" + std::to_string(GSOAP_VERSION / 100000) + "." +
         std::to_string(GSOAP_VERSION / 1000 % 100);
}

}  // namespace

std::string httpRequestHead(std::string_view host, int port, std::string_view path,
                            std::string_view action, uint64_t contentLength) {
  std::string head = "POST ";
  if (path.empty() || path.front() != '/') head += '/';
  head += path;
  head += " HTTP/1.1\r\nHost: ";
  // A colon is taken as the sign of an IPv6 address; the brackets keep its colons apart from the
  // port's, so "::1" with 8080 gives "[::1]:8080".
  if (host.find(':') != std::string_view::npos) {
    head += '[';
    head += host;
    head += ']';
  } else {
    head += host;
  }
  if (port != 80) {
    head += ':';
    head += std::to_string(port);
  }
  head += "\r\nUser-Agent: ";
  head += userAgent();
  head += "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: ";
  head += std::to_string(contentLength);
  head += "\r\nConnection: close\r\nSOAPAction: \"";
  head += action;
  head += "\"\r\n\r\n";
  return head;
}

}  // namespace rcmd_soap
