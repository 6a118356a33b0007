// How the proxies read what the server answers: status records inline and by reference,
// in any order and namespace spelling, nil values, type checks, faults.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "rcmd/soap/clifservice_soap_binding.h"
#include "rcmd/soap/fake_server_process.h"
#include "rcmd/soap/qvpi_main_soap_binding.h"
#include "rcmd/soap/wire_test_support.h"
#include "soapH.h"

namespace rcmd_soap {
namespace {

// A command service proxy that calls invoke against a fake server with one answer each.
class ResponseReadingTest : public ::testing::Test {
 protected:
  // Calls invoke with the given answer bodies (one call per answer) and returns the status
  // of the last call; result gets the record of the last call.
  int invokeWith(const std::vector<std::string>& bodies, ns1__clifstatus*& result) {
    std::vector<ScriptedResponse> script;
    for (const std::string& body : bodies) script.push_back({.body = body});
    // emplace destroys the server of an earlier invokeWith first, so this one holds just the
    // answers given here. The proxy stays the same and has to be pointed at the new server's url.
    server_.emplace(script);
    proxy_.setEndpoint(server_->url("http", "/jboss-net/services/clifservice"));
    int status = SOAP_OK;
    for (size_t i = 0; i < bodies.size(); ++i) {
      // Each round overwrites status and result, so a failure before the last round does not show
      // in the return value. A test that must know how an earlier answer went has to send it
      // alone.
      status = proxy_.invoke("t", "u", nullptr, nullptr, result);
    }
    return status;
  }

  std::optional<FakeServer> server_;
  // One proxy for the whole test, so whatever a call leaves in it, such as the SOAP version or the
  // kept fault, meets the next call.
  clifserviceSoapBinding proxy_;
};

// An invoke answer with the record inline, holding children.
std::string inlineRecord(const std::string& children) {
  return commandResponse("invoke", recordElement("invokeReturn", children));
}

// A second element of the body that holds a value, as a multi-reference value.
std::string multiRef(const std::string& id, const std::string& type, const std::string& children) {
  // The element declares soapenc and ns2 itself, so a type such as ns2:clifstatus resolves here.
  // The prefixes soapenv, xsi and xsd have to be bound by the envelope around it.
  return "<multiRef id=\"" + id +
         "\" soapenc:root=\"0\" soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""
         " xsi:type=\"" + type + "\" xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\""
         " xmlns:ns2=\"http://clif.qv.corvane.com\">" + children + "</multiRef>";
}

TEST_F(ResponseReadingTest, ARecordByReferenceReadsLikeAnInlineOne) {
  ns1__clifstatus* result = nullptr;
  // invokeReturn carries nothing but the reference, and id0 comes later in the body, so the record
  // can be filled only after the response element has been read.
  ASSERT_EQ(invokeWith({commandResponse("invoke", "<invokeReturn href=\"#id0\"/>",
                                        multiRef("id0", "ns2:clifstatus", kRecordChildren))},
                       result),
            SOAP_OK)
      << proxy_.faultString();
  expectFullRecord(result);
}

// Two forward references in a row: invokeReturn waits for id0, and the sessionId inside id0 waits
// for id1. The pointer the caller gets must lead to "s-9" once both are resolved.
TEST_F(ResponseReadingTest, ReferencesInsideTheRecordAreResolvedToo) {
  // The session identifier is defined after the record that refers to it.
  std::string body = commandResponse(
      "invoke", "<invokeReturn href=\"#id0\"/>",
      multiRef("id0", "ns2:clifstatus", "<sessionId href=\"#id1\"/><complete>true</complete>") +
          "<multiRef id=\"id1\" xsi:type=\"xsd:string\">s-9</multiRef>");
  ns1__clifstatus* result = nullptr;
  ASSERT_EQ(invokeWith({body}, result), SOAP_OK) << proxy_.faultString();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->complete);
  ASSERT_NE(result->sessionId, nullptr);
  EXPECT_STREQ(result->sessionId, "s-9");
}

TEST_F(ResponseReadingTest, ChildrenInAnyOrderAndUnknownChildrenSkipped) {
  // The unknown element nested has a complete of its own two levels down, with the value false.
  // Skipping must cover the whole subtree, or that value could be taken for the record's.
  std::string children =
      "<sessionId>s-2</sessionId>"
      "<extra xsi:type=\"xsd:string\">ignored</extra>"
      "<returnCode>3</returnCode>"
      "<nested><deeper><complete>false</complete></deeper></nested>"
      "<complete>true</complete>"
      "<out xsi:type=\"enc:base64\" xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\">"
      "AAEC</out>"
      "<err>/w==</err>";
  ns1__clifstatus* result = nullptr;
  ASSERT_EQ(invokeWith({inlineRecord(children)}, result), SOAP_OK) << proxy_.faultString();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->complete);
  EXPECT_EQ(result->returnCode, 3);
  EXPECT_STREQ(result->sessionId, "s-2");
  // AAEC decodes to the bytes 0, 1, 2. The expected string needs its explicit length of 3, since a
  // plain literal would end at the leading zero byte.
  EXPECT_EQ(bytesOf(result->out), std::string("\0\1\2", 3));
  // This child has no xsi:type, which must be as good as a right one; "/w==" is the single byte
  // 0xff.
  EXPECT_EQ(bytesOf(result->err), "\xff");
  // Missing children keep their defaults.
  EXPECT_FALSE(result->errOpen);
  EXPECT_FALSE(result->outOpen);
  EXPECT_EQ(result->pollPeriod, 0);
}

TEST_F(ResponseReadingTest, NilValuesAreAbsent) {
  std::string children =
      "<complete>true</complete><out xsi:nil=\"true\"/><err xsi:nil=\"true\"/>"
      "<sessionId xsi:type=\"xsd:string\" xsi:nil=\"true\"/>";
  ns1__clifstatus* result = nullptr;
  ASSERT_EQ(invokeWith({inlineRecord(children)}, result), SOAP_OK) << proxy_.faultString();
  ASSERT_NE(result, nullptr);
  // Nil gives a null pointer, while an element with empty text gives the empty string (see
  // EveryChildCanBeSentByReferenceWhereverTheValueStands). Callers can tell the two apart.
  EXPECT_EQ(result->sessionId, nullptr);
  EXPECT_EQ(result->out.__ptr, nullptr);
  EXPECT_EQ(result->out.__size, 0);
  EXPECT_EQ(result->err.__ptr, nullptr);

  // A nil record is a success without one.
  ASSERT_EQ(invokeWith({commandResponse("invoke", "<invokeReturn xsi:nil=\"true\"/>")}, result),
            SOAP_OK)
      << proxy_.faultString();
  // result still held the record of the call above, so the null was written by this call and is
  // not a leftover.
  EXPECT_EQ(result, nullptr);
}

// The reference here is c:ref="s1", without the "#" that href has. Its target is the unknown child
// note, so an element the record reader skips must still give its value to the id.
TEST_F(ResponseReadingTest, NamespacesAreKnownByUriIncludingTheW3CForms) {
  // SOAP 1.2 envelope and encoding (with its form of a reference), 1999 schema namespaces,
  // unusual prefixes everywhere.
  std::string w3c =
      "<?xml version=\"1.0\"?>"
      "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\""
      " xmlns:c=\"http://www.w3.org/2003/05/soap-encoding\""
      " xmlns:i=\"http://www.w3.org/1999/XMLSchema-instance\""
      " xmlns:d=\"http://www.w3.org/1999/XMLSchema\""
      " xmlns:svc=\"http://localhost:8080/jboss-net/services/clifservice\""
      " xmlns:t=\"http://clif.qv.corvane.com\">"
      "<e:Body><svc:invokeResponse e:encodingStyle=\"http://www.w3.org/2003/05/soap-encoding\">"
      "<invokeReturn i:type=\"t:clifstatus\">"
      "<complete i:type=\"d:boolean\">true</complete>"
      "<returnCode i:type=\"d:int\">-2</returnCode>"
      "<sessionId c:ref=\"s1\"/>"
      "<note c:id=\"s1\" i:type=\"d:string\">s-12</note>"
      "</invokeReturn></svc:invokeResponse></e:Body></e:Envelope>";
  std::string classic = inlineRecord(kRecordChildren);
  ns1__clifstatus* result = nullptr;
  // The second call shows that the proxy goes back to SOAP 1.1 after a 1.2 answer.
  ASSERT_EQ(invokeWith({w3c, classic}, result), SOAP_OK) << proxy_.faultString();
  // These are the values of the classic answer, as invokeWith hands back the last record only.
  expectFullRecord(result);
  // The round above hides the status of the 1.2 answer, so it is sent once more by itself and its
  // own values are checked.
  ASSERT_EQ(invokeWith({w3c}, result), SOAP_OK) << proxy_.faultString();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->complete);
  EXPECT_EQ(result->returnCode, -2);
  EXPECT_STREQ(result->sessionId, "s-12");
}

TEST_F(ResponseReadingTest, MalformedAnswersFailTheCallAndLeaveTheResultUnset) {
  // Used whole by no case: the cut-off one keeps everything up to "<poll", so the input ends in
  // the middle of a start tag and the reader runs into the end of the data.
  std::string whole = inlineRecord(kRecordChildren);
  struct Case {
    const char* what;
    std::string body;
    // The code the call has to return. A wrong type and a wrong response element are told apart:
    // SOAP_TYPE for the former, SOAP_TAG_MISMATCH for the latter.
    int error;
  } cases[] = {
      {"record of another type",
       commandResponse("invoke", "<invokeReturn xsi:type=\"ns2:clifresult\""
                                 " xmlns:ns2=\"http://clif.qv.corvane.com\">" +
                                     kRecordChildren + "</invokeReturn>"),
       SOAP_TYPE},
      {"record type named in another namespace",
       commandResponse("invoke", "<invokeReturn xsi:type=\"ns2:clifstatus\""
                                 " xmlns:ns2=\"http://elsewhere.example\">" +
                                     kRecordChildren + "</invokeReturn>"),
       SOAP_TYPE},
      {"record of another type, named with the 1999 schema instance namespace",
       commandResponse("invoke", "<invokeReturn x:type=\"ns2:clifresult\""
                                 " xmlns:x=\"http://www.w3.org/1999/XMLSchema-instance\""
                                 " xmlns:ns2=\"http://clif.qv.corvane.com\">" +
                                     kRecordChildren + "</invokeReturn>"),
       SOAP_TYPE},
      {"referenced record of another type",
       commandResponse("invoke", "<invokeReturn href=\"#id0\"/>",
                       multiRef("id0", "xsd:string", "s-1")),
       SOAP_TYPE},
      {"reference to an undefined identifier",
       commandResponse("invoke", "<invokeReturn href=\"#id7\"/>",
                       multiRef("id0", "ns2:clifstatus", kRecordChildren)),
       SOAP_MISSING_ID},
      {"response element of another operation",
       commandResponse("status", recordElement("statusReturn", kRecordChildren)),
       SOAP_TAG_MISMATCH},
      {"response element in another namespace",
       responseEnvelope("<x:invokeResponse xmlns:x=\"http://elsewhere.example\">" +
                        recordElement("invokeReturn", kRecordChildren) +
                        "</x:invokeResponse>"),
       SOAP_TAG_MISMATCH},
      {"answer cut off inside the record", whole.substr(0, whole.find("<pollPeriod") + 5),
       SOAP_EOF},
      {"a boolean that is none", inlineRecord("<complete>yes</complete>"), SOAP_TYPE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ns1__clifstatus untouched;
    // The address of a local record serves as a marker. A failed call may write neither null nor a
    // half-read record to result, and either would show in the comparison below.
    ns1__clifstatus* result = &untouched;
    EXPECT_EQ(invokeWith({c.body}, result), c.error);
    // The return value and the error kept in the proxy are set apart from each other, so both are
    // compared.
    EXPECT_EQ(proxy_.error(), c.error);
    EXPECT_EQ(result, &untouched);
    // For the library's own errors keepFault has gSOAP supply the text, so its wording is left
    // open and only its presence is checked.
    EXPECT_NE(proxy_.faultString(), "");
  }
}

TEST_F(ResponseReadingTest, EveryChildCanBeSentByReferenceWhereverTheValueStands) {
  // Values after the response element, inside it and inside the record, one reached through
  // a second reference.
  std::string children =
      "<complete href=\"#v1\"/><err href=\"#v2\"/><errOpen href=\"#v3\"/><out href=\"#v4\"/>"
      "<outOpen href=\"#v5\"/><pollPeriod href=\"#v6\"/><returnCode href=\"#v7\"/>"
      "<sessionId href=\"#v8\"/>"
      "<v id=\"v5\">true</v><v id=\"v7\" href=\"#v9\"/>";
  // Traced for two children: outOpen finds v5 inside the record, and returnCode goes to v7 inside
  // the record, which refers on to v9 after the response element, giving 7. v6 stands between the
  // record and the end of the response element.
  std::string body = commandResponse(
      "invoke", recordElement("invokeReturn", children) + "<v id=\"v6\">250</v>",
      "<v id=\"v1\">false</v><v id=\"v2\">ZXJy</v><v id=\"v3\">true</v><v id=\"v4\">b3V0</v>"
      "<v id=\"v8\">s-1</v><v id=\"v9\">7</v>");
  ns1__clifstatus* result = nullptr;
  ASSERT_EQ(invokeWith({body}, result), SOAP_OK) << proxy_.faultString();
  // The decoded values must equal those of an inline record: ZXJy is "err", b3V0 is "out", and
  // pollPeriod is 250.
  expectFullRecord(result);

  // Empty text is a value: the empty string, no bytes.
  ASSERT_EQ(invokeWith({inlineRecord("<sessionId href=\"#e\"/><out href=\"#f\"/>"
                                     "<v id=\"e\"/><v id=\"f\"></v>")},
                       result),
            SOAP_OK)
      << proxy_.faultString();
  ASSERT_NE(result, nullptr);
  // Both spellings of an empty element count as text here. For a number or a boolean an empty
  // value is an error instead, as the next test shows.
  EXPECT_STREQ(result->sessionId, "");
  EXPECT_EQ(result->out.__size, 0);
}

// A number or boolean child needs a readable value behind its reference. An empty or nil one gives
// SOAP_EMPTY, text of the wrong form gives SOAP_TYPE, and the place of the value in the answer
// makes no difference.
TEST_F(ResponseReadingTest, AReferencedValueThatCannotBeReadFailsTheCallNamingTheChild) {
  // gSOAP used to hand back memory it never filled for these (a made-up return code).
  struct Case {
    const char* what;
    std::string body;
    int error;
    // The text names the child that holds the first reference but the id where reading stopped:
    // with returnCode referring to b and b to c, it says 'returnCode' and id 'c'.
    std::string text;
  } cases[] = {
      {"empty value inside the record", inlineRecord("<returnCode href=\"#b\"/><oe id=\"b\"/>"),
       SOAP_EMPTY, "The status record element 'returnCode' refers to a value that could not be read (id 'b')"},
      {"empty value inside the response element",
       commandResponse("invoke", recordElement("invokeReturn", "<pollPeriod href=\"#b\"/>") +
                                     "<oe id=\"b\"/>"),
       SOAP_EMPTY, "The status record element 'pollPeriod' refers to a value that could not be read (id 'b')"},
      {"empty value after the response element",
       commandResponse("invoke", recordElement("invokeReturn", "<outOpen href=\"#b\"/>"),
                       "<oe id=\"b\"></oe>"),
       SOAP_EMPTY, "The status record element 'outOpen' refers to a value that could not be read (id 'b')"},
      {"nil value", inlineRecord("<complete href=\"#b\"/><oe id=\"b\" xsi:nil=\"true\"/>"),
       SOAP_EMPTY, "The status record element 'complete' refers to a value that could not be read (id 'b')"},
      {"value of no boolean", inlineRecord("<errOpen href=\"#b\"/><oe id=\"b\">maybe</oe>"),
       SOAP_TYPE, "The status record element 'errOpen' refers to a value that could not be read (id 'b')"},
      {"empty value at the end of a chain",
       inlineRecord("<returnCode href=\"#b\"/><oe id=\"b\" href=\"#c\"/><oe id=\"c\"/>"),
       SOAP_EMPTY, "The status record element 'returnCode' refers to a value that could not be read (id 'c')"},
      {"record by reference",
       commandResponse("invoke", "<invokeReturn href=\"#a\"/>",
                       multiRef("a", "ns2:clifstatus", "<returnCode href=\"#b\"/><oe id=\"b\"/>")),
       SOAP_EMPTY, "The status record element 'returnCode' refers to a value that could not be read (id 'b')"},
  };
  // Every case uses the id b on the same proxy. That works because SoapProxy::call resets the
  // checks before each exchange; otherwise the second case would already fail as a duplicate id.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ns1__clifstatus untouched;
    ns1__clifstatus* result = &untouched;
    EXPECT_EQ(invokeWith({c.body}, result), c.error);
    // A refusal reaches the proxy through SoapProxy::fail, which sets this code and takes the text
    // as given, so the text can be compared in full.
    EXPECT_EQ(proxy_.faultCode(), "SOAP-ENV:Client");
    EXPECT_EQ(proxy_.faultString(), c.text);
    EXPECT_EQ(result, &untouched);
  }
}

// The check sits on the start tag hook, so it needs no reference to the id and no particular
// place: header-like records, skipped elements and the parts of a fault all pass through it.
TEST_F(ResponseReadingTest, AnIdGivenTwiceFailsTheCallWhereverItStands) {
  const std::string text = "The server's response gives the id 'b' to more than one element";
  struct Case {
    const char* what;
    std::string body;
  } cases[] = {
      {"values a child refers to",
       commandResponse("invoke", recordElement("invokeReturn", "<returnCode href=\"#b\"/>"),
                       "<oe id=\"b\">1</oe><oe id=\"b\">2</oe>")},
      {"inside the record", inlineRecord("<returnCode href=\"#b\"/><oe id=\"b\">1</oe><oe id=\"b\">2</oe>")},
      {"on elements nothing refers to",
       commandResponse("invoke", recordElement("invokeReturn", kRecordChildren),
                       "<x id=\"b\"/><y id=\"b\"/>")},
      {"records", commandResponse("invoke", "<invokeReturn href=\"#b\"/>",
                                  multiRef("b", "ns2:clifstatus", kRecordChildren) +
                                      multiRef("b", "ns2:clifstatus", kRecordChildren))},
      {"in a fault", responseEnvelope("<soapenv:Fault id=\"b\"><faultcode id=\"b\">soapenv:Server"
                                      "</faultcode></soapenv:Fault>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ns1__clifstatus untouched;
    ns1__clifstatus* result = &untouched;
    // A refusal goes before the status of the exchange. The last case would otherwise come back as
    // SOAP_FAULT with the text of a server fault.
    EXPECT_EQ(invokeWith({c.body}, result), SOAP_DUPLICATE_ID);
    EXPECT_EQ(proxy_.faultString(), text);
    EXPECT_EQ(result, &untouched);
  }
}

TEST_F(ResponseReadingTest, TextIsReadOneBytePerCharacterLikeItIsSent) {
  // A character up to U+00FF, as a reference or in UTF-8, is its one byte, so that the
  // session identifier goes back as the server sent it.
  for (const char* sent : {"s&#233;1", "s\xc3\xa9" "1"}) {
    ns1__clifstatus* result = nullptr;
    // Both spellings stand for U+00E9: the reference as decimal 233, the UTF-8 form as the two
    // bytes c3 a9. Each must end up as the one byte e9.
    ASSERT_EQ(invokeWith({inlineRecord(std::string("<sessionId>") + sent + "</sessionId>")}, result),
              SOAP_OK)
        << proxy_.faultString();
    ASSERT_NE(result, nullptr);
    // The literal is in two parts because a hex escape takes in every hex digit that follows:
    // written together, the 1 would become part of the escape.
    EXPECT_STREQ(result->sessionId, "s\xe9" "1");
  }
  // A character above has no byte: the identifier could not go back unchanged.
  ns1__clifstatus untouched;
  ns1__clifstatus* result = &untouched;
  // U+4E2D does not fit into one byte. Keeping part of it would give the server back a different
  // session identifier, so the call fails.
  EXPECT_EQ(invokeWith({inlineRecord("<sessionId>s&#x4E2D;1</sessionId>")}, result),
            SOAP_UTF_ERROR);
  EXPECT_EQ(result, &untouched);
  EXPECT_EQ(proxy_.faultString(),
            "The sessionId from the server holds a character above U+00FF, which the client cannot"
            " send back unchanged");
  // In a fault's text it is shown as "?".
  EXPECT_EQ(invokeWith({responseEnvelope("<soapenv:Fault><faultcode>soapenv:Server</faultcode>"
                                         "<faultstring>caf&#233; &#x4E2D;</faultstring>"
                                         "</soapenv:Fault>")},
                       result),
            SOAP_FAULT);
  // The é keeps its byte e9 and only U+4E2D is replaced. Fault text is shown and not sent back, so
  // a lost character does not fail the reading as it does for sessionId.
  EXPECT_EQ(proxy_.faultString(), "caf\xe9 ?");
}

TEST(FaultTest, AServerFaultIsKeptWithCodeTextAndDetail) {
  std::string withDetail = responseEnvelope(
      "<soapenv:Fault><faultcode>soapenv:Server.userException</faultcode>"
      "<faultstring>java.lang.SecurityException: bad token</faultstring>"
      "<detail><ns1:hostname xmlns:ns1=\"http://cms.example/faults\">cms1</ns1:hostname>"
      "</detail></soapenv:Fault>");
  std::string withoutDetail = responseEnvelope(
      "<soapenv:Fault><faultcode>soapenv:Client</faultcode>"
      "<faultstring>No such operation</faultstring></soapenv:Fault>");
  // Three answers for the three logon calls below, in this order. The faults come with HTTP status
  // 500, and their bodies must still be read, since code, text and detail are taken from there.
  FakeServer server({{.status = 500, .body = withDetail},
                     {.status = 500, .body = withoutDetail},
                     {.body = responseEnvelope("<ns1:logonResponse xmlns:ns1=\"urn:QvpiMain5_0\">"
                                               "<logonReturn>tok</logonReturn>"
                                               "</ns1:logonResponse>")}});
  QvpiMainSoapBinding proxy;
  proxy.setEndpoint(server.url("http", "/qvsoap/services/QvpiMain5_0"));
  // A value no answer contains, so that a failed logon that writes to token is noticed.
  std::string token = "unset";

  EXPECT_EQ(proxy.logon("jane", "pw", token), SOAP_FAULT);
  EXPECT_EQ(proxy.error(), SOAP_FAULT);
  // The answer wrote the prefix soapenv; the code comes back with the client's own prefix for that
  // namespace, and the part after the colon stays as sent.
  EXPECT_EQ(proxy.faultCode(), "SOAP-ENV:Server.userException");
  EXPECT_EQ(proxy.faultString(), "java.lang.SecurityException: bad token");
  // The detail is kept as markup, with its tags and namespace declaration, and not reduced to the
  // text "cms1".
  EXPECT_EQ(proxy.faultDetail(),
            "<ns1:hostname xmlns:ns1=\"http://cms.example/faults\">cms1</ns1:hostname>");
  EXPECT_EQ(token, "unset");

  EXPECT_EQ(proxy.logon("jane", "pw", token), SOAP_FAULT);
  EXPECT_EQ(proxy.faultCode(), "SOAP-ENV:Client");
  EXPECT_EQ(proxy.faultString(), "No such operation");
  // The detail of the first fault must not linger: exchange clears the context's fault before
  // sending, and keepFault sets all three strings anew.
  EXPECT_EQ(proxy.faultDetail(), "");

  // A success clears the kept fault.
  EXPECT_EQ(proxy.logon("jane", "pw", token), SOAP_OK);
  EXPECT_EQ(token, "tok");
  // SoapProxy::call clears the kept error and strings only at its successful end, so after a
  // failure they describe the latest failed call.
  EXPECT_EQ(proxy.error(), SOAP_OK);
  EXPECT_EQ(proxy.faultCode(), "");
  EXPECT_EQ(proxy.faultString(), "");
  EXPECT_EQ(proxy.faultDetail(), "");
}

TEST(StatusRecordTest, WhatTheWriterWritesTheReaderReads) {
  // The leading zero byte shows that the writer goes by __size and does not stop at a terminator.
  // The bytes 00 6f ff make exactly "AG//", without padding.
  unsigned char out[] = {0, 'o', 0xff};
  ns1__clifstatus record;
  record.complete = true;
  record.out.__ptr = out;
  record.out.__size = 3;
  record.outOpen = true;
  // Above 4294967296, so a reader or writer that went through 32 bits would change it.
  record.pollPeriod = 5000000000;
  record.returnCode = -1;
  char session[] = "s\xe9<1>";
  record.sessionId = session;

  // A context without a proxy: soap->user is null, so no checks run, and SOAP_C_UTFSTRING is not
  // set, so the reference &#233; is read back directly as the byte e9.
  struct soap* soap = soap_new();
  std::ostringstream written;
  soap->os = &written;
  ASSERT_EQ(soap_write_ClifStatusRecord(soap, &record), SOAP_OK);
  // Takes the output stream off the context before the same context is used for reading.
  soap->os = nullptr;
  // Scalars untyped, byte buffers and the session identifier typed, text escaped as sent.
  EXPECT_NE(written.str().find("<complete>true</complete>"), std::string::npos) << written.str();
  EXPECT_NE(written.str().find("<out xsi:type=\"xsd:base64Binary\">AG//</out>"), std::string::npos);
  EXPECT_NE(written.str().find("<sessionId xsi:type=\"xsd:string\">s&#233;&lt;1&gt;</sessionId>"),
            std::string::npos);

  std::istringstream input(written.str());
  // The context keeps only a pointer to the stream, so input has to live until the reading is
  // done.
  soap->is = &input;
  ns1__clifstatus read;
  ASSERT_EQ(soap_read_ClifStatusRecord(soap, &read), SOAP_OK);
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(bytesOf(read.out), std::string("\0o\xff", 3));
  // err was left at its default when writing, and must come back as absent and not as an empty
  // buffer.
  EXPECT_EQ(read.err.__ptr, nullptr);
  EXPECT_TRUE(read.outOpen);
  EXPECT_EQ(read.pollPeriod, 5000000000);
  EXPECT_EQ(read.returnCode, -1);
  EXPECT_STREQ(read.sessionId, "s\xe9<1>");
  // The order matters: first the objects and then the data the context manages, and the context
  // itself last. Data the reader got from the context goes with it, so the checks on read stand
  // before this.
  soap_destroy(soap);
  soap_end(soap);
  soap_free(soap);
}

}  // namespace
}  // namespace rcmd_soap
