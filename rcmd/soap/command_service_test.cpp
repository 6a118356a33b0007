// The command service proxy against the fake server: the exact requests of invoke and
// status, and arguments that cannot be sent.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rcmd/soap/clifservice_soap_binding.h"
#include "rcmd/soap/fake_server_process.h"
#include "rcmd/soap/wire_test_support.h"
#include "stdsoap2.h"

namespace rcmd_soap {
namespace {

const char kPath[] = "/jboss-net/services/clifservice";

// A proxy of the command service aimed at a fake server with the given answers.
class CommandServiceTest : public ::testing::Test {
 protected:
  // Must run before the first call of a test that talks to the server: the port is known only once
  // the server has started, and the proxy otherwise still points at its default endpoint. The
  // script needs one answer for each call the test makes.
  void start(const std::vector<ScriptedResponse>& script) {
    server_.emplace(script);
    proxy_.setEndpoint(server_->url("http", kPath));
  }
  // The record element is named after the operation, so "invoke" gives "invokeReturn" and "status"
  // gives "statusReturn", the members the proxy reads.
  ScriptedResponse recordAnswer(const std::string& operation) {
    return {.body = commandResponse(operation,
                                    recordElement(operation + "Return", kRecordChildren))};
  }

  // Optional because the server takes its script when it is constructed, which is not known until
  // start() runs.
  std::optional<FakeServer> server_;
  clifserviceSoapBinding proxy_;
};

// Runs without start(), so no server process is launched and the endpoint is still the one set by
// the constructor.
TEST_F(CommandServiceTest, FreshProxyHoldsTheDefaultEndpoint) {
  EXPECT_EQ(proxy_.endpoint(), "http://localhost:8080/jboss-net/services/clifservice");
}

// Checks the text encoding inside a whole request. The byte 0xE9 is 233, so it goes as &#233;, and
// "&", "<" and ">" go as entities. The carriage return goes as &#xD; because an XML parser would
// turn a raw one into a line feed. Line feeds, quotes and backslashes stay as they are.
TEST_F(CommandServiceTest, InvokeSendsTokenUserEnvironmentAndCommandWords) {
  start({recordAnswer("invoke")});
  ns3__mapItem encoding{"ENCODING", "Cp1252"};
  ns3__mapItem path{"PATH", "C:\\bin;D:\\x y"};
  const ns3__mapItem* items[] = {&encoding, &path};
  ns3__Map environment;
  // The size must match the items array; the proxy refuses a map whose size and items disagree.
  environment.__sizeitem = 2;
  environment.item = items;
  // A byte above 0x7F, the characters XML reserves and a carriage return, as a user might
  // type them.
  const char* words[] = {"qvnode", "caf\xe9 & co", "<a>\rb\n\"'"};
  ArrayOf_USCORExsd_USCOREstring commandWords;
  commandWords.__ptr = words;
  commandWords.__size = 3;
  ns1__clifstatus* result = nullptr;
  ASSERT_EQ(proxy_.invoke("tok-1", "CORP\\jane", &environment, &commandWords, result), SOAP_OK)
      << proxy_.faultString();
  expectFullRecord(result);
  std::vector<std::string> requests = server_->requests();
  // Stops the test here if the count is wrong, since the next line indexes the vector.
  ASSERT_EQ(requests.size(), 1u);
  expectRequest(requests[0], kPath, server_->port(), "clifservice",
                "<ns5:invoke>"
                "<in0 xsi:type=\"xsd:string\">tok-1</in0>"
                "<in1 xsi:type=\"xsd:string\">CORP\\jane</in1>"
                "<in2 xsi:type=\"ns3:Map\">"
                "<item xsi:type=\"ns3:mapItem\"><key xsi:type=\"xsd:string\">ENCODING</key>"
                "<value xsi:type=\"xsd:string\">Cp1252</value></item>"
                "<item xsi:type=\"ns3:mapItem\"><key xsi:type=\"xsd:string\">PATH</key>"
                "<value xsi:type=\"xsd:string\">C:\\bin;D:\\x y</value></item>"
                "</in2>"
                "<in3 xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:string[3]\">"
                "<item xsi:type=\"xsd:string\">qvnode</item>"
                "<item xsi:type=\"xsd:string\">caf&#233; &amp; co</item>"
                "<item xsi:type=\"xsd:string\">&lt;a&gt;&#xD;b\n\"'</item>"
                "</in3>"
                "</ns5:invoke>");
}

// An empty map differs from an absent one: size 0 with no item array is valid and gives an in2
// element without content, while a null map pointer would be an absent value.
TEST_F(CommandServiceTest, InvokeWithAnEmptyEnvironmentSendsAMapWithoutItems) {
  start({recordAnswer("invoke")});
  ns3__Map environment;  // no pairs, no item array
  const char* words[] = {"qvnode"};
  ArrayOf_USCORExsd_USCOREstring commandWords;
  commandWords.__ptr = words;
  commandWords.__size = 1;
  ns1__clifstatus* result = nullptr;
  ASSERT_EQ(proxy_.invoke("t", "u", &environment, &commandWords, result), SOAP_OK)
      << proxy_.faultString();
  ASSERT_EQ(server_->requests().size(), 1u);
  expectRequest(server_->requests()[0], kPath, server_->port(), "clifservice",
                "<ns5:invoke>"
                "<in0 xsi:type=\"xsd:string\">t</in0>"
                "<in1 xsi:type=\"xsd:string\">u</in1>"
                "<in2 xsi:type=\"ns3:Map\"></in2>"
                "<in3 xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:string[1]\">"
                "<item xsi:type=\"xsd:string\">qvnode</item></in3>"
                "</ns5:invoke>");
}

// Covers the three forms of in3: an empty buffer, a full one and an absent one. What tells empty
// from absent is the pointer, not the size, which is 0 in both.
TEST_F(CommandServiceTest, StatusSendsInputBytesAndWhetherInputIsOpen) {
  std::string allBytes;
  // Each byte value once, so the whole base64 alphabet and the padding are covered: 256 bytes are
  // 85 groups of three and one byte over, which gives 344 characters ending in "==".
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  // Gives the empty case a pointer that is not null; its one byte is never sent, because the size
  // is 0.
  unsigned char none[1] = {0};
  // The second case points into allBytes, so that string must stay unchanged and alive until the
  // calls are done.
  struct Case {
    xsd__base64Binary input;
    bool open;
    std::string in3;  // expected element
  } cases[] = {
      // No new input: an empty element, never a nil one.
      {{none, 0}, false, "<in3 xsi:type=\"xsd:base64Binary\"></in3><in4>false</in4>"},
      {{reinterpret_cast<unsigned char*>(allBytes.data()), 256}, true,
       "<in3 xsi:type=\"xsd:base64Binary\">"
       "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BB"
       "QkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKD"
       "hIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TF"
       "xsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w=="
       "</in3><in4>true</in4>"},
      // A null buffer is an absent value.
      {{nullptr, 0}, false,
       "<in3 xsi:type=\"xsd:base64Binary\" xsi:nil=\"true\"/><in4>false</in4>"},
  };
  // One answer for each case, as every status call uses up one scripted response.
  start({recordAnswer("status"), recordAnswer("status"), recordAnswer("status")});
  ns3__mapItem encoding{"ENCODING", "Cp1252"};
  const ns3__mapItem* items[] = {&encoding};
  ns3__Map environment;
  environment.__sizeitem = 1;
  environment.item = items;
  for (const Case& c : cases) {
    ns1__clifstatus* result = nullptr;
    ASSERT_EQ(proxy_.status("tok-1", "s-1", &environment, c.input, c.open, result), SOAP_OK)
        << proxy_.faultString();
    // Checked inside the loop, while the record belongs to the latest call.
    expectFullRecord(result);
  }
  std::vector<std::string> requests = server_->requests();
  ASSERT_EQ(requests.size(), 3u);
  // The requests come back in the order they were received, so request i belongs to case i.
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    expectRequest(requests[i], kPath, server_->port(), "clifservice",
                  "<ns5:status>"
                  "<in0 xsi:type=\"xsd:string\">tok-1</in0>"
                  "<in1 xsi:type=\"xsd:string\">s-1</in1>"
                  "<in2 xsi:type=\"ns3:Map\"><item xsi:type=\"ns3:mapItem\">"
                  "<key xsi:type=\"xsd:string\">ENCODING</key>"
                  "<value xsi:type=\"xsd:string\">Cp1252</value></item></in2>" +
                      cases[i].in3 + "</ns5:status>");
  }
}

// Nil is tested at three levels: a pair without a value, a missing pair, and a missing command
// array. Each keeps its element and its type attribute, so the positions of the others do not
// shift.
TEST_F(CommandServiceTest, AbsentValuesGoAsNilElements) {
  start({recordAnswer("invoke")});
  ns3__mapItem noValue{"EMPTY", nullptr};
  // The null pointer counts as an item, which is why the size below is 2.
  const ns3__mapItem* items[] = {&noValue, nullptr};
  ns3__Map environment;
  environment.__sizeitem = 2;
  environment.item = items;
  ns1__clifstatus* result = nullptr;
  ASSERT_EQ(proxy_.invoke("t", "u", &environment, nullptr, result), SOAP_OK)
      << proxy_.faultString();
  ASSERT_EQ(server_->requests().size(), 1u);
  expectRequest(server_->requests()[0], kPath, server_->port(), "clifservice",
                "<ns5:invoke>"
                "<in0 xsi:type=\"xsd:string\">t</in0>"
                "<in1 xsi:type=\"xsd:string\">u</in1>"
                "<in2 xsi:type=\"ns3:Map\"><item xsi:type=\"ns3:mapItem\">"
                "<key xsi:type=\"xsd:string\">EMPTY</key>"
                "<value xsi:type=\"xsd:string\" xsi:nil=\"true\"/></item>"
                "<item xsi:type=\"ns3:mapItem\" xsi:nil=\"true\"/></in2>"
                "<in3 xsi:type=\"SOAP-ENC:Array\" xsi:nil=\"true\"/>"
                "</ns5:invoke>");
}

// Null environment and command words are accepted here too; the test is about the proxy's context
// staying usable once its results have been released.
TEST_F(CommandServiceTest, CallsGoOnAfterTheResultsAreFreed) {
  start({recordAnswer("invoke"), recordAnswer("status")});
  ns1__clifstatus* result = nullptr;
  ASSERT_EQ(proxy_.invoke("t", "u", nullptr, nullptr, result), SOAP_OK) << proxy_.faultString();
  expectFullRecord(result);
  // From here on result points to freed memory. It may not be read until the next successful call
  // has stored a new record in it.
  proxy_.freeResults();
  unsigned char none[1] = {0};
  xsd__base64Binary noInput;
  // Only the pointer is set; the size keeps its default, so this is an empty buffer and not an
  // absent one.
  noInput.__ptr = none;
  ASSERT_EQ(proxy_.status("t", "s-1", nullptr, noInput, false, result), SOAP_OK)
      << proxy_.faultString();
  expectFullRecord(result);
  EXPECT_EQ(server_->requests().size(), 2u);
}

// Each call breaks one argument and leaves the others valid, so the fault text must name exactly
// that argument. The sizes are checked before any pointer is followed.
TEST_F(CommandServiceTest, ArgumentsThatCannotBeSentFailTheCallWithoutSending) {
  // The script is empty because no request is expected to arrive.
  start({});
  ns3__Map badMap;
  badMap.__sizeitem = 2;  // but no items
  ArrayOf_USCORExsd_USCOREstring badArray;
  badArray.__size = -1;
  unsigned char byte[1] = {'x'};
  xsd__base64Binary badBytes;
  badBytes.__ptr = byte;
  badBytes.__size = -5;
  // Serves only as an address: result starts out pointing at it, so a failed call that stored
  // anything, even null, would show.
  ns1__clifstatus untouched;
  ns1__clifstatus* result = &untouched;

  // The length is given explicitly because a string built from the literal alone would end at the
  // zero byte and hold just "t".
  EXPECT_EQ(proxy_.invoke(std::string("t\0k", 3), "u", nullptr, nullptr, result),
            SOAP_USER_ERROR);
  EXPECT_EQ(proxy_.faultString(), "The text of in0 holds a byte 0, which XML cannot carry");
  EXPECT_EQ(proxy_.invoke("t", "u", &badMap, nullptr, result), SOAP_USER_ERROR);
  EXPECT_EQ(proxy_.faultString(), "The map of in2 has a size that does not match its items");
  EXPECT_EQ(proxy_.invoke("t", "u", nullptr, &badArray, result), SOAP_USER_ERROR);
  EXPECT_EQ(proxy_.faultString(), "The array of in3 has a size that does not match its strings");
  EXPECT_EQ(proxy_.status("t", "s", nullptr, badBytes, true, result), SOAP_USER_ERROR);
  EXPECT_EQ(proxy_.faultString(), "The byte buffer of in3 has a negative size");
  // The URL is 19 + 2000 = 2019 bytes long, over the limit of 1023. The arguments of this call are
  // valid, so the fault can only come from the endpoint.
  proxy_.setEndpoint("http://127.0.0.1:1/" + std::string(2000, 'x'));
  xsd__base64Binary noBytes;
  EXPECT_EQ(proxy_.status("t", "s", nullptr, noBytes, true, result), SOAP_USER_ERROR);
  EXPECT_EQ(proxy_.faultString(), "The endpoint URL is longer than 1023 bytes");

  // The state left by the last failed call; a fault raised on the client's side carries the Client
  // code.
  EXPECT_EQ(proxy_.error(), SOAP_USER_ERROR);
  EXPECT_EQ(proxy_.faultCode(), "SOAP-ENV:Client");
  // Compares addresses: none of the failed calls replaced the caller's pointer.
  EXPECT_EQ(result, &untouched);
  EXPECT_TRUE(server_->requests().empty());
}

}  // namespace
}  // namespace rcmd_soap
