// The namespace table of the client's SOAP messages.
//
// gSOAP reads it under the fixed name `namespaces` (every context starts with it); the
// request writer declares its rows, in this order, on every request envelope. The third
// column is the pattern that an input URI may also match: the four standard namespaces
// accept their W3C forms, so that a server answering in the newer namespaces is understood.
// On input a namespace is known by its URI; the prefix the server chose does not matter.
#include "stdsoap2.h"

SOAP_NMAC struct Namespace namespaces[] = {
    {"SOAP-ENV", "http://schemas.xmlsoap.org/soap/envelope/",
     "http://www.w3.org/*/soap-envelope", nullptr},
    {"SOAP-ENC", "http://schemas.xmlsoap.org/soap/encoding/",
     "http://www.w3.org/*/soap-encoding", nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance",
     "http://www.w3.org/*/XMLSchema-instance", nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    // The command service's type namespace: the status record.
    {"ns1", "http://clif.qv.corvane.com", nullptr, nullptr},
    // The map type of the server's SOAP stack.
    {"ns3", "http://xml.apache.org/xml-soap", nullptr, nullptr},
    // The command service: invoke and status.
    {"ns5", "http://localhost:8080/jboss-net/services/clifservice", nullptr, nullptr},
    // The logon service, version 5.0 of its client interface.
    {"ns0", "urn:QvpiMain5_0", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};
