/*
 * Turns each call into a request and its answer into a status record. RequestWriter collects the
 * arguments, call sends them and runs the given reader on the response, and keepSessionId converts
 * the identifier before the record is handed out. The caller's pointer is set as the last step, so
 * a failed call leaves it as it was.
 */
#include "rcmd/soap/clifservice_soap_binding.h"

#include "rcmd/soap/request_writer.h"
#include "soapH.h"

namespace {

// The SOAPAction of the command service's operations.
const char kAction[] = "clifservice";

}  // namespace

clifserviceSoapBinding::clifserviceSoapBinding() : SoapProxy(kDefaultEndpoint) {}

clifserviceSoapBinding::~clifserviceSoapBinding() = default;

// A null record counts as success, since a response may carry none; false means the conversion
// failed, and the callers then return error().
bool clifserviceSoapBinding::keepSessionId(ns1__clifstatus* record) {
  return record == nullptr || keepAsLatin1("sessionId", record->sessionId);
}

int clifserviceSoapBinding::invoke(const std::string& in0, const std::string& in1,
                                   const ns3__Map* in2, const ArrayOf_USCORExsd_USCOREstring* in3,
                                   ns1__clifstatus*& invokeReturn) {
  rcmd_soap::RequestWriter request("ns5:invoke");
  std::string err;
  // The checks stop at the first argument that cannot be written; err then holds the fault's text,
  // and nothing has been sent.
  if (!request.addString("in0", in0, &err) || !request.addString("in1", in1, &err) ||
      !request.addMap("in2", in2, &err) || !request.addStringArray("in3", in3, &err)) {
    return fail(SOAP_USER_ERROR, err);
  }
  ns5__invokeResponse* response = nullptr;
  int status = call(kAction, request.finish(), [&](struct soap* soap) {
    response = soap_get_ns5__invokeResponse(soap, nullptr, "ns5:invokeResponse", nullptr);
    return response != nullptr;
  });
  if (status != SOAP_OK) return status;
  if (!keepSessionId(response->invokeReturn)) return error();
  invokeReturn = response->invokeReturn;
  return SOAP_OK;
}

int clifserviceSoapBinding::status(const std::string& in0, const std::string& in1,
                                   const ns3__Map* in2, xsd__base64Binary in3, bool in4,
                                   ns1__clifstatus*& statusReturn) {
  rcmd_soap::RequestWriter request("ns5:status");
  std::string err;
  if (!request.addString("in0", in0, &err) || !request.addString("in1", in1, &err) ||
      !request.addMap("in2", in2, &err) || !request.addBase64("in3", in3, &err)) {
    return fail(SOAP_USER_ERROR, err);
  }
  request.addBoolean("in4", in4);
  ns5__statusResponse* response = nullptr;
  // The reader stores into response through its reference capture; returning false tells call that
  // no response could be read.
  int result = call(kAction, request.finish(), [&](struct soap* soap) {
    response = soap_get_ns5__statusResponse(soap, nullptr, "ns5:statusResponse", nullptr);
    return response != nullptr;
  });
  if (result != SOAP_OK) return result;
  if (!keepSessionId(response->statusReturn)) return error();
  statusReturn = response->statusReturn;
  return SOAP_OK;
}
