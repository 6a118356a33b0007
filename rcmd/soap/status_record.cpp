// gSOAP binding of the status record, ns1:clifstatus (ClifStatusRecord in
// response_types.gsoap).
//
// The record gets a reader of our own because the one soapcpp2 generates ignores the
// record's xsi:type, and a record of another type must fail the call. Every record passes
// through soap_in_ClifStatusRecord, whether it is inline in the response element or a
// multi-reference value elsewhere in the body (gSOAP's id table sends it here), so the check
// holds for both forms. The children are read with the generated readers of their types,
// which handle nil and the xsi:type variants of each scalar.
//
// A child sent by reference (href) is not left to those readers. gSOAP enters a value's id
// in its id table before it parses the value; when the parse then fails inside an element
// that gSOAP is skipping (an unknown child of the record or of the response element), gSOAP
// drops the error and keeps the entry, whose memory was never filled, and resolving the
// reference copies that memory into the record: a made-up return code. So each child has a
// type of its own (RecordComplete ... RecordSessionId in response_types.gsoap): a reference
// is registered under it, gSOAP hands the referenced value to readField wherever it stands,
// and readField enters the id only once the value has been read. A value that cannot be
// read is never entered, and the call is refused with a fault that names the child.
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "rcmd/soap/request_writer.h"
#include "rcmd/soap/response_checks.h"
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

// The element name of the child read as type t of ours.
const char* childOfType(int t) {
  switch (t) {
    case SOAP_TYPE_RecordComplete: return "complete";
    case SOAP_TYPE_RecordErr: return "err";
    case SOAP_TYPE_RecordErrOpen: return "errOpen";
    case SOAP_TYPE_RecordOut: return "out";
    case SOAP_TYPE_RecordOutOpen: return "outOpen";
    case SOAP_TYPE_RecordPollPeriod: return "pollPeriod";
    case SOAP_TYPE_RecordReturnCode: return "returnCode";
    default: return "sessionId";
  }
}

// gSOAP's generated reader of a child's value type.
template <typename T>
using ValueReader = T* (*)(struct soap*, const char*, T*, const char*);

// Reads a child of the record of type t: tag is its element name, a its place in the record.
// gSOAP calls it with tag and a null for a value that a child refers to; the value is then
// stored in memory of the context, which resolving the reference copies into the record.
// valueType is the XML type that read expects.
template <typename T>
T* readField(struct soap* soap, const char* tag, T* a, int t, ValueReader<T> read,
             const char* valueType) {
  if (soap_peek_element(soap)) return nullptr;
  if (*soap->href == '#') {
    // A reference, registered under the child's own type. An element that has an id as well
    // passes the value on, as gSOAP's readers do.
    if (soap_element_begin_in(soap, tag, 1, nullptr)) return nullptr;
    a = static_cast<T*>(soap_id_enter(soap, soap->id, a, t, sizeof(T), nullptr, nullptr, nullptr,
                                      nullptr));
    if (a == nullptr) return nullptr;
    a = static_cast<T*>(
        soap_id_forward(soap, soap->href, a, 0, t, t, sizeof(T), 0, nullptr, nullptr));
    if (soap->body && soap_element_end_in(soap, tag)) return nullptr;
    return a;
  }
  // The value, read with its id hidden from the generated reader, so that the id is entered
  // only when there is a value to give it.
  char id[sizeof soap->id];
  std::memcpy(id, soap->id, sizeof id);
  soap->id[0] = '\0';
  T value{};
  if (read(soap, tag, &value, valueType) == nullptr) {
    // The element may not be this child's; the next reader must see it whole.
    std::memcpy(soap->id, id, sizeof id);
    // A value that a child refers to: gSOAP drops this error when the value stands in an
    // element it skips, so the call is refused here, naming the child.
    if (a == nullptr && *id != '\0') {
      rcmd_soap::refuseResponse(soap, soap->error,
                                std::string("The status record element '") + childOfType(t) +
                                    "' refers to a value that could not be read (id '" +
                                    rcmd_soap::shownId(id) + "')");
    }
    return nullptr;
  }
  a = static_cast<T*>(
      soap_id_enter(soap, id, a, t, sizeof(T), nullptr, nullptr, nullptr, nullptr));
  if (a != nullptr) *a = value;
  return a;
}

}  // namespace

// The bindings of the child types. Only the readers matter; gSOAP's tables refer to the rest.
void soap_default_RecordComplete(struct soap*, bool* a) { *a = false; }
void soap_default_RecordErrOpen(struct soap*, bool* a) { *a = false; }
void soap_default_RecordOutOpen(struct soap*, bool* a) { *a = false; }
void soap_default_RecordPollPeriod(struct soap*, LONG64* a) { *a = 0; }
void soap_default_RecordReturnCode(struct soap*, int* a) { *a = 0; }
void soap_default_RecordSessionId(struct soap*, char** a) { *a = nullptr; }
void soap_default_RecordErr(struct soap* soap, struct xsd__base64Binary* a) {
  soap_default_xsd__base64Binary(soap, a);
}
void soap_default_RecordOut(struct soap* soap, struct xsd__base64Binary* a) {
  soap_default_xsd__base64Binary(soap, a);
}

void soap_serialize_RecordErr(struct soap* soap, const struct xsd__base64Binary* a) {
  soap_serialize_xsd__base64Binary(soap, a);
}
void soap_serialize_RecordOut(struct soap* soap, const struct xsd__base64Binary* a) {
  soap_serialize_xsd__base64Binary(soap, a);
}
void soap_serialize_RecordSessionId(struct soap* soap, char* const* a) {
  soap_serialize_string(soap, a);
}

int soap_out_RecordComplete(struct soap* soap, const char* tag, int id, const bool* a,
                            const char* type) {
  return soap_out_bool(soap, tag, id, a, type);
}
int soap_out_RecordErrOpen(struct soap* soap, const char* tag, int id, const bool* a,
                           const char* type) {
  return soap_out_bool(soap, tag, id, a, type);
}
int soap_out_RecordOutOpen(struct soap* soap, const char* tag, int id, const bool* a,
                           const char* type) {
  return soap_out_bool(soap, tag, id, a, type);
}
int soap_out_RecordPollPeriod(struct soap* soap, const char* tag, int id, const LONG64* a,
                              const char* type) {
  return soap_out_LONG64(soap, tag, id, a, type);
}
int soap_out_RecordReturnCode(struct soap* soap, const char* tag, int id, const int* a,
                              const char* type) {
  return soap_out_int(soap, tag, id, a, type);
}
int soap_out_RecordSessionId(struct soap* soap, const char* tag, int /*id*/, char* const* a,
                             const char* /*type*/) {
  return outText(soap, tag, *a);
}
int soap_out_RecordErr(struct soap* soap, const char* tag, int /*id*/,
                       const struct xsd__base64Binary* a, const char* /*type*/) {
  return outBytes(soap, tag, *a);
}
int soap_out_RecordOut(struct soap* soap, const char* tag, int /*id*/,
                       const struct xsd__base64Binary* a, const char* /*type*/) {
  return outBytes(soap, tag, *a);
}

bool* soap_in_RecordComplete(struct soap* soap, const char* tag, bool* a, const char*) {
  return readField(soap, tag, a, SOAP_TYPE_RecordComplete, soap_in_bool, "xsd:boolean");
}
struct xsd__base64Binary* soap_in_RecordErr(struct soap* soap, const char* tag,
                                            struct xsd__base64Binary* a, const char*) {
  return readField(soap, tag, a, SOAP_TYPE_RecordErr, soap_in_xsd__base64Binary,
                   "xsd:base64Binary");
}
bool* soap_in_RecordErrOpen(struct soap* soap, const char* tag, bool* a, const char*) {
  return readField(soap, tag, a, SOAP_TYPE_RecordErrOpen, soap_in_bool, "xsd:boolean");
}
struct xsd__base64Binary* soap_in_RecordOut(struct soap* soap, const char* tag,
                                            struct xsd__base64Binary* a, const char*) {
  return readField(soap, tag, a, SOAP_TYPE_RecordOut, soap_in_xsd__base64Binary,
                   "xsd:base64Binary");
}
bool* soap_in_RecordOutOpen(struct soap* soap, const char* tag, bool* a, const char*) {
  return readField(soap, tag, a, SOAP_TYPE_RecordOutOpen, soap_in_bool, "xsd:boolean");
}
LONG64* soap_in_RecordPollPeriod(struct soap* soap, const char* tag, LONG64* a, const char*) {
  return readField(soap, tag, a, SOAP_TYPE_RecordPollPeriod, soap_in_LONG64, "xsd:long");
}
int* soap_in_RecordReturnCode(struct soap* soap, const char* tag, int* a, const char*) {
  return readField(soap, tag, a, SOAP_TYPE_RecordReturnCode, soap_in_int, "xsd:int");
}
char** soap_in_RecordSessionId(struct soap* soap, const char* tag, char** a, const char*) {
  return readField(soap, tag, a, SOAP_TYPE_RecordSessionId, soap_in_string, "xsd:string");
}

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
    if (!complete && soap_in_RecordComplete(soap, "complete", &a->complete, nullptr)) {
      complete = true;
      continue;
    }
    if (!err && soap->error == SOAP_TAG_MISMATCH &&
        soap_in_RecordErr(soap, "err", &a->err, nullptr)) {
      err = true;
      continue;
    }
    if (!errOpen && soap->error == SOAP_TAG_MISMATCH &&
        soap_in_RecordErrOpen(soap, "errOpen", &a->errOpen, nullptr)) {
      errOpen = true;
      continue;
    }
    if (!out && soap->error == SOAP_TAG_MISMATCH &&
        soap_in_RecordOut(soap, "out", &a->out, nullptr)) {
      out = true;
      continue;
    }
    if (!outOpen && soap->error == SOAP_TAG_MISMATCH &&
        soap_in_RecordOutOpen(soap, "outOpen", &a->outOpen, nullptr)) {
      outOpen = true;
      continue;
    }
    if (!pollPeriod && soap->error == SOAP_TAG_MISMATCH &&
        soap_in_RecordPollPeriod(soap, "pollPeriod", &a->pollPeriod, nullptr)) {
      pollPeriod = true;
      continue;
    }
    if (!returnCode && soap->error == SOAP_TAG_MISMATCH &&
        soap_in_RecordReturnCode(soap, "returnCode", &a->returnCode, nullptr)) {
      returnCode = true;
      continue;
    }
    if (!sessionId && soap->error == SOAP_TAG_MISMATCH &&
        soap_in_RecordSessionId(soap, "sessionId", &a->sessionId, nullptr)) {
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
