// gSOAP binding of the status record, ns1:clifstatus (ClifStatusRecord in
// response_types.gsoap).
//
// The record gets a reader of our own because the one soapcpp2 generates ignores the
// record's xsi:type, and a record of another type must fail the call. Every record passes
// through soap_in_ClifStatusRecord, whether it is inline in the response element or a
// multi-reference value elsewhere in the body (gSOAP's id table sends it here), so the check
// holds for both forms. The children are read with the generated readers of their types,
// which handle nil, href and the xsi:type variants of each scalar.
#include <cstdint>
#include <string>
#include <type_traits>

#include "rcmd/soap/request_writer.h"
#include "soapH.h"

// The readers write into the record's members directly (multi-reference values are patched
// in later through their addresses), so the member types must be gSOAP's own.
static_assert(std::is_same_v<decltype(ns1__clifstatus::pollPeriod), LONG64>);
static_assert(std::is_same_v<decltype(ns1__clifstatus::returnCode), int>);

namespace {

// The XML type a record must have when the server names one.
const char kRecordType[] = "ns1:clifstatus";

// Writes text in the client's own escaping, as for every string it sends; nil when null.
int outText(struct soap* soap, const char* tag, const char* text) {
  if (text == nullptr) return soap_element_null(soap, tag, -1, "xsd:string");
  std::string escaped;
  rcmd_soap::appendEscapedText(&escaped, text);
  if (soap_element_begin_out(soap, tag, -1, "xsd:string") ||
      soap_send_raw(soap, escaped.data(), escaped.size())) {
    return soap->error;
  }
  return soap_element_end_out(soap, tag);
}

// Writes a byte buffer as the client writes every one: nil when null, else base64.
int outBytes(struct soap* soap, const char* tag, const xsd__base64Binary& bytes) {
  if (bytes.__ptr == nullptr) return soap_element_null(soap, tag, -1, "xsd:base64Binary");
  std::string text = rcmd_soap::base64Text(bytes.__ptr, static_cast<size_t>(bytes.__size));
  if (soap_element_begin_out(soap, tag, -1, "xsd:base64Binary") ||
      soap_send_raw(soap, text.data(), text.size())) {
    return soap->error;
  }
  return soap_element_end_out(soap, tag);
}

}  // namespace

void soap_default_ClifStatusRecord(struct soap* soap, struct ns1__clifstatus* a) {
  a->complete = false;
  soap_default_xsd__base64Binary(soap, &a->err);
  a->errOpen = false;
  soap_default_xsd__base64Binary(soap, &a->out);
  a->outOpen = false;
  a->pollPeriod = 0;
  a->returnCode = 0;
  a->sessionId = nullptr;
}

void soap_serialize_ClifStatusRecord(struct soap* soap, const struct ns1__clifstatus* a) {
  soap_serialize_xsd__base64Binary(soap, &a->err);
  soap_serialize_xsd__base64Binary(soap, &a->out);
  soap_serialize_string(soap, &a->sessionId);
}

// The client never sends a record; the writer exists because gSOAP's tables refer to one.
// Scalars go without xsi:type, the byte buffers and the session identifier with theirs.
int soap_out_ClifStatusRecord(struct soap* soap, const char* tag, int id,
                              const struct ns1__clifstatus* a, const char* /*type*/) {
  if (soap_element_begin_out(soap, tag, soap_embedded_id(soap, id, a, SOAP_TYPE_ClifStatusRecord),
                             kRecordType) ||
      soap_out_bool(soap, "complete", -1, &a->complete, "") ||
      outBytes(soap, "err", a->err) ||
      soap_out_bool(soap, "errOpen", -1, &a->errOpen, "") ||
      outBytes(soap, "out", a->out) ||
      soap_out_bool(soap, "outOpen", -1, &a->outOpen, "") ||
      soap_out_LONG64(soap, "pollPeriod", -1, &a->pollPeriod, "") ||
      soap_out_int(soap, "returnCode", -1, &a->returnCode, "") ||
      outText(soap, "sessionId", a->sessionId)) {
    return soap->error;
  }
  return soap_element_end_out(soap, tag);
}

struct ns1__clifstatus* soap_in_ClifStatusRecord(struct soap* soap, const char* tag,
                                                 struct ns1__clifstatus* a,
                                                 const char* /*type*/) {
  if (soap_element_begin_in(soap, tag, 0, nullptr)) return nullptr;
  if (*soap->type != '\0' && soap_match_tag(soap, soap->type, kRecordType) != SOAP_OK) {
    soap->error = SOAP_TYPE;
    return nullptr;
  }
  a = static_cast<ns1__clifstatus*>(soap_id_enter(soap, soap->id, a, SOAP_TYPE_ClifStatusRecord,
                                                  sizeof(ns1__clifstatus), nullptr, nullptr,
                                                  nullptr, nullptr));
  if (a == nullptr) return nullptr;
  soap_default_ClifStatusRecord(soap, a);
  if (!soap->body || *soap->href == '#') {
    // An empty record, or one that is itself a reference to a record elsewhere.
    a = static_cast<ns1__clifstatus*>(soap_id_forward(
        soap, soap->href, a, 0, SOAP_TYPE_ClifStatusRecord, SOAP_TYPE_ClifStatusRecord,
        sizeof(ns1__clifstatus), 0, soap_finsert, nullptr));
    if (soap->body && soap_element_end_in(soap, tag)) return nullptr;
    return a;
  }
  // Children in any order; each is taken once, and anything else is skipped. A reader that
  // does not match the child leaves SOAP_TAG_MISMATCH for the next one to try.
  bool complete = false, err = false, errOpen = false, out = false, outOpen = false;
  bool pollPeriod = false, returnCode = false, sessionId = false;
  for (;;) {
    soap->error = SOAP_TAG_MISMATCH;
    if (!complete && soap_in_bool(soap, "complete", &a->complete, "xsd:boolean")) {
      complete = true;
      continue;
    }
    if (!err && soap->error == SOAP_TAG_MISMATCH &&
        soap_in_xsd__base64Binary(soap, "err", &a->err, "xsd:base64Binary")) {
      err = true;
      continue;
    }
    if (!errOpen && soap->error == SOAP_TAG_MISMATCH &&
        soap_in_bool(soap, "errOpen", &a->errOpen, "xsd:boolean")) {
      errOpen = true;
      continue;
    }
    if (!out && soap->error == SOAP_TAG_MISMATCH &&
        soap_in_xsd__base64Binary(soap, "out", &a->out, "xsd:base64Binary")) {
      out = true;
      continue;
    }
    if (!outOpen && soap->error == SOAP_TAG_MISMATCH &&
        soap_in_bool(soap, "outOpen", &a->outOpen, "xsd:boolean")) {
      outOpen = true;
      continue;
    }
    if (!pollPeriod && soap->error == SOAP_TAG_MISMATCH &&
        soap_in_LONG64(soap, "pollPeriod", &a->pollPeriod, "xsd:long")) {
      pollPeriod = true;
      continue;
    }
    if (!returnCode && soap->error == SOAP_TAG_MISMATCH &&
        soap_in_int(soap, "returnCode", &a->returnCode, "xsd:int")) {
      returnCode = true;
      continue;
    }
    if (!sessionId && soap->error == SOAP_TAG_MISMATCH &&
        soap_in_string(soap, "sessionId", &a->sessionId, "xsd:string")) {
      sessionId = true;
      continue;
    }
    if (soap->error == SOAP_TAG_MISMATCH) soap->error = soap_ignore_element(soap);
    if (soap->error == SOAP_NO_TAG) break;
    if (soap->error) return nullptr;
  }
  if (soap_element_end_in(soap, tag)) return nullptr;
  return a;
}
