// Failures below the XML (refused, dropped and HTTP-failed connections), the connection per
// call, and the proxy over TLS.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "rcmd/soap/clifservice_soap_binding.h"
#include "rcmd/soap/fake_server_process.h"
#include "rcmd/soap/qvpi_main_soap_binding.h"
#include "rcmd/soap/response_checks.h"
#include "rcmd/soap/wire_test_support.h"
#include "stdsoap2.h"
#include "testsupport/files.h"
#include "testsupport/program_runner.h"

namespace rcmd_soap {
namespace {

// Every test appends this path to the server's base URL, and expectRequest compares it with the
// path in the recorded request line.
const char kLogonPath[] = "/qvsoap/services/QvpiMain5_0";

// Returns a loopback port on which nothing listens.
int closedPort() {
  // The kernel picks the port: bind sees port 0, getsockname reads back the number it chose, and
  // closing the socket gives it up again. Since listen is never called, a connection to that port
  // is refused at once instead of waiting.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = {};
  // The port is left at the zero of the initializer, which asks bind for any free one.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), size), 0);
  EXPECT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
  close(fd);
  // The address holds the port in network byte order, while the URLs need the host's number.
  return ntohs(address.sin_port);
}

// The token goes into the XML as it stands, so it must hold no markup characters such as < or &.
// Status and headers keep the defaults of ScriptedResponse.
ScriptedResponse tokenAnswer(const std::string& token) {
  return {.body = responseEnvelope("<ns1:logonResponse xmlns:ns1=\"urn:QvpiMain5_0\">"
                                   "<logonReturn xsi:type=\"xsd:string\">" + token +
                                   "</logonReturn></ns1:logonResponse>")};
}

TEST(TransportTest, ARefusedConnectionFailsWithTheLibrarysDescription) {
  QvpiMainSoapBinding proxy;
  proxy.setEndpoint("http://127.0.0.1:" + std::to_string(closedPort()) + kLogonPath);
  // The starting text makes it visible if a failed call writes to its output argument.
  std::string token = "unset";
  EXPECT_EQ(proxy.logon("jane", "pw", token), SOAP_TCP_ERROR);
  EXPECT_EQ(token, "unset");
  // What gSOAP 2.8.124 says; its older releases said "TCP connect failed in tcp_connect()".
  EXPECT_EQ(proxy.faultCode(), "SOAP-ENV:Server");
  EXPECT_EQ(proxy.faultString(), "Connection refused");
  EXPECT_EQ(proxy.faultDetail(), "connect failed in tcp_connect()");
}

TEST(TransportTest, ADroppedConnectionOrAnHttpErrorFailsTheCall) {
  ScriptedResponse dropped;
  dropped.drop = true;
  ScriptedResponse notFound;
  notFound.status = 404;
  notFound.body = "<html>no such service</html>";
  notFound.headers = {{"Content-Type", "text/html"}};
  // The answers are used up in order, one for each request: the first logon is dropped, the second
  // gets the 404.
  FakeServer server({dropped, notFound});
  QvpiMainSoapBinding proxy;
  proxy.setEndpoint(server.url("http", kLogonPath));
  std::string token = "unset";
  EXPECT_EQ(proxy.logon("jane", "pw", token), SOAP_EOF);
  EXPECT_NE(proxy.faultString(), "");
  // An HTTP failure without a SOAP envelope comes back as the bare status number, not as
  // SOAP_FAULT.
  EXPECT_EQ(proxy.logon("jane", "pw", token), 404);
  EXPECT_NE(proxy.faultString(), "");
  EXPECT_EQ(token, "unset");
  // The dropped request counts too, so both calls did reach the server.
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST(TransportTest, AContentLengthThatIsNoUsableByteCountFailsTheCall) {
  // gSOAP would allocate the declared length of an error status's body before reading it.
  const std::string notACount = "The Content-Length of the server's response is not a byte count";
  // The limit is 64 MiB: 64 * 1024 * 1024 = 67108864.
  const std::string tooLarge =
      "The Content-Length of the server's response is above the client's limit of 67108864 bytes";
  // The large values cover three ranges: 67108865 is one above the limit, 8198552921648689607
  // still fits a signed 64-bit integer, and the row of 23 nines overflows it but must still be
  // reported as too large. The 200 row shows that the check is not confined to error statuses.
  struct Case {
    int status;
    const char* length;
    std::string text;
  } cases[] = {
      {404, "-447", notACount},          {404, "8198552921648689607", tooLarge},
      {500, "67108865", tooLarge},       {404, "99999999999999999999999", tooLarge},
      {404, "12abc", notACount},         {404, "+12", notACount},
      {404, "", notACount},              {200, "-1", notACount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ScriptedResponse answer;
    answer.status = c.status;
    answer.body = "<html>gone</html>";
    // The body really has 17 bytes, so no declared length in the table is the true one.
    answer.headers = {{"Content-Type", "text/html"}, {"Content-Length", c.length}};
    FakeServer server({answer});
    QvpiMainSoapBinding proxy;
    proxy.setEndpoint(server.url("http", kLogonPath));
    std::string token = "unset";
    // The refused length takes precedence over the status: the 404 rows give SOAP_HTTP_ERROR here,
    // where a 404 with a usable length gives 404.
    EXPECT_EQ(proxy.logon("jane", "pw", token), SOAP_HTTP_ERROR);
    EXPECT_EQ(proxy.faultCode(), "SOAP-ENV:Client");
    EXPECT_EQ(proxy.faultString(), c.text);
    EXPECT_EQ(token, "unset");
  }
}

TEST(ContentLengthTest, ABlankFramedCountUpToTheLimitIsTaken) {
  // Blanks around the digits are dropped and leading zeros do not count against the limit, so
  // "0067108864" is exactly the largest accepted value.
  for (const char* taken : {"0", "17", " 17\t", "0067108864", "67108864"}) {
    EXPECT_EQ(contentLengthProblem(taken), std::nullopt) << taken;
  }
  // A sign is refused whatever the value, hence "-0", and so are a blank between digits, a
  // hexadecimal prefix and a value of blanks alone.
  for (const char* refused : {"67108865", "1 7", "0x10", "-0", " "}) {
    EXPECT_NE(contentLengthProblem(refused), std::nullopt) << refused;
  }
}

TEST(TransportTest, EachCallIsARequestOfItsOwnAndKeepsItsOwnFault) {
  // The server closes every connection after its answer, so a second request on a kept
  // connection would fail; the refused third call must not report the second one's fault.
  FakeServer server({tokenAnswer("first"),
                     {.status = 500,
                      .body = responseEnvelope("<soapenv:Fault><faultcode>soapenv:Server"
                                               "</faultcode><faultstring>busy</faultstring>"
                                               "</soapenv:Fault>")}});
  QvpiMainSoapBinding proxy;
  proxy.setEndpoint(server.url("http", kLogonPath));
  std::string token;
  ASSERT_EQ(proxy.logon("jane", "pw", token), SOAP_OK) << proxy.faultString();
  EXPECT_EQ(token, "first");
  EXPECT_EQ(proxy.logon("jane", "pw", token), SOAP_FAULT);
  EXPECT_EQ(proxy.faultString(), "busy");
  // The same proxy is pointed elsewhere, so the fault "busy" is still stored in it when the third
  // call starts.
  proxy.setEndpoint("http://127.0.0.1:" + std::to_string(closedPort()) + kLogonPath);
  EXPECT_EQ(proxy.logon("jane", "pw", token), SOAP_TCP_ERROR);
  EXPECT_EQ(proxy.faultString(), "Connection refused");
  std::vector<std::string> requests = server.requests();
  // The third call never reached this server, so only two requests are recorded.
  ASSERT_EQ(requests.size(), 2u);
  for (const std::string& request : requests) {
    expectRequest(request, kLogonPath, server.port(), "",
                  "<ns0:logon><username xsi:type=\"xsd:string\">jane</username>"
                  "<password xsi:type=\"xsd:string\">pw</password></ns0:logon>");
  }
}

// A self-signed certificate for 127.0.0.1, made with the openssl program.
class TlsTest : public ::testing::Test {
 protected:
  // The fixture is built anew for each test, so each one gets its own directory, key and
  // certificate.
  void SetUp() override {
    tls_ = {dir_.file("cert.pem"), dir_.file("key.pem")};
    testsupport::ProgramRun run;
    run.executable = QV_OPENSSL_PROGRAM;
    run.argv = {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                tls_.keyFile, "-out", tls_.certFile, "-days", "2", "-subj", "/CN=127.0.0.1",
                "-addext", "subjectAltName=IP:127.0.0.1"};
    testsupport::ProgramResult made = testsupport::runProgram(run);
    // A fatal failure here keeps the test body from running without a certificate.
    ASSERT_TRUE(made.exited && made.status == 0) << made.err;
  }

  // The directory outlives the server, which is a local of the test body, so the files exist as
  // long as the server runs.
  testsupport::TempDir dir_;
  ServerTls tls_;
};

TEST_F(TlsTest, AnHttpsEndpointIsReachedWithTheTlsSettingsOfTheContext) {
  FakeServer server({tokenAnswer("over-tls")}, &tls_);
  QvpiMainSoapBinding proxy;
  // The certificate is self-signed, so it serves as its own CA file. The key file is null because
  // the client presents no certificate. This must precede the call, which does the handshake.
  ASSERT_EQ(soap_ssl_client_context(proxy.context(), SOAP_SSL_DEFAULT, nullptr, nullptr,
                                    tls_.certFile.c_str(), nullptr, nullptr),
            SOAP_OK);
  proxy.setEndpoint(server.url("https", kLogonPath));
  std::string token;
  ASSERT_EQ(proxy.logon("jane", "pw", token), SOAP_OK) << proxy.faultString();
  EXPECT_EQ(token, "over-tls");
  ASSERT_EQ(server.requests().size(), 1u);
  expectRequest(server.requests()[0], kLogonPath, server.port(), "",
                "<ns0:logon><username xsi:type=\"xsd:string\">jane</username>"
                "<password xsi:type=\"xsd:string\">pw</password></ns0:logon>");
}

TEST_F(TlsTest, AServerThatCannotBeVerifiedFailsTheCall) {
  // The tokens tell which answer was served: "after" at the end would mean that the failed
  // handshake had used up the first one.
  FakeServer server({tokenAnswer("unused"), tokenAnswer("after")}, &tls_);
  QvpiMainSoapBinding untrusting;  // no certificates to verify against
  untrusting.setEndpoint(server.url("https", kLogonPath));
  std::string token = "unset";
  EXPECT_EQ(untrusting.logon("jane", "pw", token), SOAP_SSL_ERROR);
  EXPECT_NE(untrusting.faultString(), "");
  EXPECT_EQ(token, "unset");
  // The handshake fails before any HTTP is sent, so the user name and password never leave the
  // client.
  EXPECT_TRUE(server.requests().empty());

  // The server goes on after the failed handshake, with its first answer unused.
  QvpiMainSoapBinding trusting;
  ASSERT_EQ(soap_ssl_client_context(trusting.context(), SOAP_SSL_DEFAULT, nullptr, nullptr,
                                    tls_.certFile.c_str(), nullptr, nullptr),
            SOAP_OK);
  trusting.setEndpoint(server.url("https", kLogonPath));
  ASSERT_EQ(trusting.logon("jane", "pw", token), SOAP_OK) << trusting.faultString();
  EXPECT_EQ(token, "unused");
}

}  // namespace
}  // namespace rcmd_soap
