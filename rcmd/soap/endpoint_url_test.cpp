// Which endpoints a proxy calls: what works stays, and nothing from which the SOAP library
// would read no host (and fall back to the standard streams) passes.
#include "rcmd/soap/endpoint_url.h"

#include <gtest/gtest.h>

#include <string>

#include "stdsoap2.h"

namespace rcmd_soap {
namespace {

struct Case {
  const char* url;
  bool called;
};

const Case kCases[] = {
    // What works: http and https with a host, with or without user, port and path.
    {"http://127.0.0.1:8080/jboss-net/services/clifservice", true},
    {"https://localhost:50001/qvsoap/services/QvpiMain5_0", true},
    {"https://cms.example", true},
    {"HTTP://cms.example/x", true},
    {"http://ann:pw@cms.example:81/x", true},
    {"http://[::1]:8080/x", true},
    {"http://cms.example?x=1", true},
    // No host, or no http(s) at all.
    {"", false},
    {"http://", false},
    {"https://", false},
    {"http:///x", false},
    {"http://:8080/x", false},
    {"http://?x", false},
    {"http://[]/x", false},
    {"http://ann@", false},
    {"http://cms.example/a@", false},  // the library takes "cms.example/a" for a user
    {"ftp://cms.example/x", false},
    {"http:cms.example", false},
    {"cms.example:8080", false},
    {"file:///etc/passwd", false},
};

TEST(EndpointUrlTest, OnlyHttpAndHttpsWithAHostAreCalled) {
  for (const Case& c : kCases) EXPECT_EQ(c.called, isServiceEndpoint(c.url)) << c.url;
}

TEST(EndpointUrlTest, EveryEndpointCalledHasAHostAsTheLibraryReadsIt) {
  struct soap* soap = soap_new();
  ASSERT_NE(nullptr, soap);
  for (const Case& c : kCases) {
    soap_set_endpoint(soap, c.url);
    if (isServiceEndpoint(c.url)) {
      EXPECT_NE('\0', soap->host[0]) << c.url;
    }
  }
  // A user part is kept in the context's memory.
  soap_end(soap);
  soap_free(soap);
}

}  // namespace
}  // namespace rcmd_soap
