// The logon service proxy against the fake server: the exact requests of its three
// operations and the results read from the server's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rcmd/soap/fake_server_process.h"
#include "rcmd/soap/qvpi_main_soap_binding.h"
#include "rcmd/soap/wire_test_support.h"
#include "stdsoap2.h"

namespace rcmd_soap {
namespace {

const char kPath[] = "/qvsoap/services/QvpiMain5_0";

// A response of the logon service: operation response element with one string result.
ScriptedResponse stringResponse(const std::string& element, const std::string& result,
                                const std::string& value) {
  // The value goes into the XML unescaped, so a test can pass markup or character references of
  // its own and see how the proxy reads them.
  return {.body = responseEnvelope(
              "<ns1:" + element +
              " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""
              " xmlns:ns1=\"urn:QvpiMain5_0\"><" + result + " xsi:type=\"xsd:string\">" + value +
              "</" + result + "></ns1:" + element + ">")};
}

// No server runs here: construction alone must set the endpoint, create the context and leave the
// error state at SOAP_OK.
TEST(LogonServiceTest, FreshProxyHoldsTheDefaultEndpointAndAContext) {
  QvpiMainSoapBinding proxy;
  EXPECT_EQ(proxy.endpoint(), "https://localhost:50001/qvsoap/services/QvpiMain5_0");
  EXPECT_NE(proxy.context(), nullptr);
  EXPECT_EQ(proxy.error(), SOAP_OK);
}

TEST(LogonServiceTest, LogonSendsUserAndPasswordAndReadsTheToken) {
  // The reference &#x41; stands for "A", so a token read back as "tokenA1" shows that references
  // in the answer are resolved and not handed on as text.
  FakeServer server({stringResponse("logonResponse", "logonReturn", "token&#x41;1")});
  QvpiMainSoapBinding proxy;
  // The proxy starts out aimed at its https default, so each test that calls an operation must
  // redirect it to the fake server's plain http address first.
  proxy.setEndpoint(server.url("http", kPath));
  // A starting value other than the expected one shows that the call really writes the result.
  std::string token = "unset";
  ASSERT_EQ(proxy.logon("CORP\\jane", "p<w>&d", token), SOAP_OK) << proxy.faultString();
  EXPECT_EQ(token, "tokenA1");
  EXPECT_EQ(proxy.faultString(), "");
  // One call must make exactly one request; the size is asserted before requests[0] is used.
  std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  // In the password the characters "<", ">" and "&" arrive escaped, while the backslash in the
  // user name goes as it is.
  expectRequest(requests[0], kPath, server.port(), "",
                "<ns0:logon>"
                "<username xsi:type=\"xsd:string\">CORP\\jane</username>"
                "<password xsi:type=\"xsd:string\">p&lt;w&gt;&amp;d</password>"
                "</ns0:logon>");
}

TEST(LogonServiceTest, LogonAsRootSendsTheKeyBytesBeforeTheUser) {
  FakeServer server({stringResponse("logonAsRootResponse", "logonAsRootReturn", "root-token")});
  QvpiMainSoapBinding proxy;
  proxy.setEndpoint(server.url("http", kPath));
  // The bytes cover what text handling would spoil: a leading zero, which would end a C string,
  // and values above 0x7F. In base64, 00 01 FE gives "AAH+" and FF 6B gives "/2s=", which also
  // brings in both non-alphanumeric digits and the padding.
  unsigned char key[] = {0x00, 0x01, 0xFE, 0xFF, 'k'};
  xsd__base64Binary keyBytes;
  keyBytes.__ptr = key;
  keyBytes.__size = sizeof key;
  std::string token;
  ASSERT_EQ(proxy.logonAsRoot(keyBytes, "jane", token), SOAP_OK) << proxy.faultString();
  EXPECT_EQ(token, "root-token");
  std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  // The order of the elements is part of the expected text: the key comes before the user name.
  expectRequest(requests[0], kPath, server.port(), "",
                "<ns0:logonAsRoot>"
                "<cmsPrivateKeyBytes xsi:type=\"xsd:base64Binary\">AAH+/2s=</cmsPrivateKeyBytes>"
                "<username xsi:type=\"xsd:string\">jane</username>"
                "</ns0:logonAsRoot>");
}

TEST(LogonServiceTest, AnEmptyKeyGoesAsAnEmptyElement) {
  FakeServer server({stringResponse("logonAsRootResponse", "logonAsRootReturn", "t")});
  QvpiMainSoapBinding proxy;
  proxy.setEndpoint(server.url("http", kPath));
  // The pointer has to be non-null here, since a null one would be written as a nil element; only
  // the size of 0 makes the element empty.
  unsigned char none[1] = {0};
  xsd__base64Binary keyBytes;
  keyBytes.__ptr = none;
  keyBytes.__size = 0;
  std::string token;
  ASSERT_EQ(proxy.logonAsRoot(keyBytes, "jane", token), SOAP_OK) << proxy.faultString();
  ASSERT_EQ(server.requests().size(), 1u);
  expectRequest(server.requests()[0], kPath, server.port(), "",
                "<ns0:logonAsRoot>"
                "<cmsPrivateKeyBytes xsi:type=\"xsd:base64Binary\"></cmsPrivateKeyBytes>"
                "<username xsi:type=\"xsd:string\">jane</username>"
                "</ns0:logonAsRoot>");
}

TEST(LogonServiceTest, GetCMSConfigPathSendsAnEmptyOperationAndReadsThePath) {
  // The backslashes and spaces of a Windows path must come back exactly as the server sent them.
  FakeServer server({stringResponse("getCMSConfigPathResponse", "getCMSConfigPathReturn",
                                    "C:\\Program Files\\Vantorix\\config")});
  QvpiMainSoapBinding proxy;
  proxy.setEndpoint(server.url("http", kPath));
  std::string path;
  ASSERT_EQ(proxy.getCMSConfigPath(path), SOAP_OK) << proxy.faultString();
  EXPECT_EQ(path, "C:\\Program Files\\Vantorix\\config");
  ASSERT_EQ(server.requests().size(), 1u);
  // An operation without parameters is still written as a start and end tag, not as a self-closing
  // element.
  expectRequest(server.requests()[0], kPath, server.port(), "",
                "<ns0:getCMSConfigPath></ns0:getCMSConfigPath>");
}

// Covers two ways a result can be missing: logonReturn is present but nil, and
// getCMSConfigPathResponse has no child at all. Both calls succeed.
TEST(LogonServiceTest, AnAbsentOrNilResultReadsAsAnEmptyString) {
  FakeServer server({
      {.body = responseEnvelope("<ns1:logonResponse xmlns:ns1=\"urn:QvpiMain5_0\">"
                                "<logonReturn xsi:nil=\"true\"/></ns1:logonResponse>")},
      {.body = responseEnvelope("<ns1:getCMSConfigPathResponse xmlns:ns1=\"urn:QvpiMain5_0\"/>")},
  });
  QvpiMainSoapBinding proxy;
  proxy.setEndpoint(server.url("http", kPath));
  // With "unset" as the start value, an empty string afterwards proves that a missing result
  // overwrites what the caller had.
  std::string token = "unset";
  ASSERT_EQ(proxy.logon("jane", "pw", token), SOAP_OK) << proxy.faultString();
  EXPECT_EQ(token, "");
  std::string path = "unset";
  ASSERT_EQ(proxy.getCMSConfigPath(path), SOAP_OK) << proxy.faultString();
  EXPECT_EQ(path, "");
}

}  // namespace
}  // namespace rcmd_soap
