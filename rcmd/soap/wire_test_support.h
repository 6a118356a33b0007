// Test helpers for the proxies' wire form: the frame every request must have, a check of a
// recorded request against the expected bytes, and response envelopes as the server's SOAP
// stack writes them.
#ifndef QV_RCMD_SOAP_WIRE_TEST_SUPPORT_H_
#define QV_RCMD_SOAP_WIRE_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>

#include "rcmd/soap/soap_types.h"

namespace rcmd_soap {

// Everything of a request body before the operation element.
inline const std::string kRequestStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<SOAP-ENV:Envelope"
    " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
    " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:ns1=\"http://clif.qv.corvane.com\""
    " xmlns:ns3=\"http://xml.apache.org/xml-soap\""
    " xmlns:ns5=\"http://localhost:8080/jboss-net/services/clifservice\""
    " xmlns:ns0=\"urn:QvpiMain5_0\">"
    "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""
    " id=\"_0\">";
// Everything of a request body after the operation element.
inline const std::string kRequestEnd = "</SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";

// Checks one recorded request: the request line and headers exactly (User-Agent only for
// its "gSOAP/" start, Content-Length against the body's size) and the body byte for byte as
// kRequestStart + operation + kRequestEnd.
inline void expectRequest(const std::string& recorded, const std::string& path, int port,
                          const std::string& soapAction, const std::string& operation) {
  size_t headEnd = recorded.find("\r\n\r\n");
  ASSERT_NE(headEnd, std::string::npos) << recorded;
  std::string head = recorded.substr(0, headEnd + 2);
  std::string body = recorded.substr(headEnd + 4);
  size_t agent = head.find("User-Agent: gSOAP/");
  ASSERT_NE(agent, std::string::npos) << head;
  size_t agentEnd = head.find("\r\n", agent);
  head.replace(agent, agentEnd - agent, "User-Agent: *");
  EXPECT_EQ(head, "POST " + path + " HTTP/1.1\r\n"
                  "Host: 127.0.0.1:" + std::to_string(port) + "\r\n"
                  "User-Agent: *\r\n"
                  "Content-Type: text/xml; charset=utf-8\r\n"
                  "Content-Length: " + std::to_string(body.size()) + "\r\n"
                  "Connection: close\r\n"
                  "SOAPAction: \"" + soapAction + "\"\r\n");
  EXPECT_EQ(body, kRequestStart + operation + kRequestEnd);
}

// Returns a SOAP 1.1 response envelope around body content, with the prefixes the server's
// SOAP stack uses (soapenv, xsd, xsi) and its service namespaces declared where it puts them.
inline std::string responseEnvelope(const std::string& content) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\""
         " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
         " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<soapenv:Body>" + content + "</soapenv:Body></soapenv:Envelope>";
}

// Returns a response of the command service: the response element of operation ("invoke"
// or "status") holding content, as the server's SOAP stack writes it, followed in the body by
// the independent elements that content refers to (multi-reference values).
inline std::string commandResponse(const std::string& operation, const std::string& content,
                                   const std::string& independents = "") {
  return responseEnvelope(
      "<ns1:" + operation + "Response"
      " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""
      " xmlns:ns1=\"http://localhost:8080/jboss-net/services/clifservice\">" +
      content + "</ns1:" + operation + "Response>" + independents);
}

// The children of a status record with every member set, in the server's order:
// not complete, err "err", errOpen, out "out", outOpen, pollPeriod 250, returnCode 7,
// sessionId "s-1".
inline const std::string kRecordChildren =
    "<complete xsi:type=\"xsd:boolean\">false</complete>"
    "<err xsi:type=\"xsd:base64Binary\">ZXJy</err>"
    "<errOpen xsi:type=\"xsd:boolean\">true</errOpen>"
    "<out xsi:type=\"xsd:base64Binary\">b3V0</out>"
    "<outOpen xsi:type=\"xsd:boolean\">true</outOpen>"
    "<pollPeriod xsi:type=\"xsd:long\">250</pollPeriod>"
    "<returnCode xsi:type=\"xsd:int\">7</returnCode>"
    "<sessionId xsi:type=\"xsd:string\">s-1</sessionId>";

// Returns a status record element named element, of the record's XML type, around children.
inline std::string recordElement(const std::string& element, const std::string& children) {
  return "<" + element + " xsi:type=\"ns2:clifstatus\" xmlns:ns2=\"http://clif.qv.corvane.com\">" +
         children + "</" + element + ">";
}

// Returns the bytes of a buffer ("" for a null one).
inline std::string bytesOf(const xsd__base64Binary& bytes) {
  if (bytes.__ptr == nullptr) return "";
  return std::string(reinterpret_cast<const char*>(bytes.__ptr), static_cast<size_t>(bytes.__size));
}

// Checks that record holds what kRecordChildren says.
inline void expectFullRecord(const ns1__clifstatus* record) {
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->complete);
  EXPECT_EQ(bytesOf(record->err), "err");
  EXPECT_TRUE(record->errOpen);
  EXPECT_EQ(bytesOf(record->out), "out");
  EXPECT_TRUE(record->outOpen);
  EXPECT_EQ(record->pollPeriod, 250);
  EXPECT_EQ(record->returnCode, 7);
  ASSERT_NE(record->sessionId, nullptr);
  EXPECT_STREQ(record->sessionId, "s-1");
}

}  // namespace rcmd_soap

#endif  // QV_RCMD_SOAP_WIRE_TEST_SUPPORT_H_
