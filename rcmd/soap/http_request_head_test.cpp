// The HTTP head of a request, for hosts and ports a loopback test server cannot take.
#include "rcmd/soap/http_request_head.h"

#include <gtest/gtest.h>

#include <string>

namespace rcmd_soap {
namespace {

// Compares the head as one string, so a header that is added, dropped, moved or spelled
// differently fails here.
TEST(HttpRequestHeadTest, WholeHeadInItsOrder) {
  EXPECT_EQ(httpRequestHead("cms.example", 8080, "/jboss-net/services/clifservice", "clifservice",
                            1234),
            "POST /jboss-net/services/clifservice HTTP/1.1\r\n"
            "Host: cms.example:8080\r\n"
            "User-Agent: gSOAP/2.8\r\n"
            "Content-Type: text/xml; charset=utf-8\r\n"
            "Content-Length: 1234\r\n"
            "Connection: close\r\n"
            "SOAPAction: \"clifservice\"\r\n"
            "\r\n");
}

// Port 443 is written out like any other, and brackets depend on the host alone: "fe80::1" keeps
// them on port 80, where no port follows.
TEST(HttpRequestHeadTest, HostCarriesThePortUnlessItIs80) {
  struct Case {
    const char* host;
    int port;
    const char* line;
  } cases[] = {
      {"cms.example", 80, "Host: cms.example\r\n"},
      {"cms.example", 443, "Host: cms.example:443\r\n"},
      {"localhost", 50001, "Host: localhost:50001\r\n"},
      {"::1", 8080, "Host: [::1]:8080\r\n"},
      {"fe80::1", 80, "Host: [fe80::1]\r\n"},
  };
  for (const Case& c : cases) {
    std::string head = httpRequestHead(c.host, c.port, "/", "", 0);
    // The line break in front ties the match to the start of a header line, and the one ending
    // c.line makes an unexpected ":80" fail.
    EXPECT_NE(head.find(std::string("\r\n") + c.line), std::string::npos) << head;
  }
}

TEST(HttpRequestHeadTest, RequestLineAndActionFromTheirParts) {
  // An empty path still needs a request target, so it becomes "/".
  EXPECT_TRUE(httpRequestHead("h", 80, "", "", 0).starts_with("POST / HTTP/1.1\r\n"));
  // The missing slash is added in front, and the query goes through unchanged.
  EXPECT_TRUE(httpRequestHead("h", 80, "a/b?x=1", "", 0).starts_with("POST /a/b?x=1 HTTP/1.1\r\n"));
  // An empty action keeps its pair of quotes, and the blank line follows directly.
  EXPECT_NE(httpRequestHead("h", 80, "/", "", 0).find("\r\nSOAPAction: \"\"\r\n\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace rcmd_soap
