// Which endpoint URLs a proxy may call.
//
// gSOAP connects to the host it reads from the endpoint; when it reads no host (an empty
// URL, "http://", a user part that swallows the rest) it makes no connection at all and
// talks over the process's standard streams instead: the request, password or token
// included, goes to standard output, and standard input is read as the server's answer.
// Such an endpoint is therefore never handed to the library.
#ifndef QV_RCMD_SOAP_ENDPOINT_URL_H_
#define QV_RCMD_SOAP_ENDPOINT_URL_H_

#include <string_view>

namespace rcmd_soap {

// Returns true iff url begins with "http://" or "https://" (in any letter case) and gSOAP
// reads a host from it: the text after "://", past a user part that ends at its first "@"
// (when the text does not begin with ":" or "@"), up to the first "/", ":" or "?", or the
// text within "[" and "]" for an IPv6 address, is not empty.
bool isServiceEndpoint(std::string_view url);

}  // namespace rcmd_soap

#endif  // QV_RCMD_SOAP_ENDPOINT_URL_H_
