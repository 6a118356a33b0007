// The checks a proxy makes on each response before gSOAP 2.8.124 acts on what it reads,
// where gSOAP would otherwise let a broken or hostile server run the client into undefined
// behaviour or a made-up result:
//
// - Content-Length (gSOAP's fparsehdr hook sees each header first): for an HTTP error
//   status gSOAP allocates the declared body length at once, so a negative value (taken as
//   a huge unsigned one) or an absurd one asks for any size. A value that is not a plain
//   decimal byte count, or that is above kMaxResponseBytes, refuses the response.
// - Duplicate ids (the feltbegin hook sees each start tag with its attributes before any
//   reader does): on its way to the "duplicate id" fault gSOAP copies the id onto itself
//   (an overlapping strncpy). The second element with an id already seen in the response
//   refuses it.
// - A value that a status record child refers to and that cannot be read (see
//   status_record.cpp) refuses the response through refuseResponse.
//
// A refused response fails the call with the refusal's error and text, whatever gSOAP makes
// of the rest of it (it may drop the error of a reader, or go on with a skipped element).
#ifndef QV_RCMD_SOAP_RESPONSE_CHECKS_H_
#define QV_RCMD_SOAP_RESPONSE_CHECKS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

struct soap;

namespace rcmd_soap {

// The largest response body the client takes: far above any status record's output piece,
// far below what an allocation can fail on.
inline constexpr std::uint64_t kMaxResponseBytes = 64 * 1024 * 1024;

// Why a response was refused: gSOAP's error code for it and the fault text.
struct Refusal {
  int error;
  std::string text;
};

class ResponseChecks {
 public:
  // Puts the checks on the hooks of soap and makes soap->user point at this object, which
  // must outlive every call on soap.
  void install(struct soap* soap);
  // Starts a new response: forgets the ids and the refusal of the last one.
  void reset();
  // The first refusal of the response being read, if any.
  const std::optional<Refusal>& refusal() const { return refusal_; }
  // Refuses the response; a later refusal does not replace the first. Returns error.
  int refuse(int error, std::string text);

 private:
  static int parseHeader(struct soap* soap, const char* key, const char* value);
  static int beginElement(struct soap* soap, const char* tag);

  int (*libraryParseHeader_)(struct soap*, const char*, const char*) = nullptr;
  int (*libraryBeginElement_)(struct soap*, const char*) = nullptr;
  std::unordered_set<std::string> ids_;
  std::optional<Refusal> refusal_;
};

// Refuses the response being read on soap when soap has a proxy's checks (see install);
// returns error either way.
int refuseResponse(struct soap* soap, int error, std::string text);

// An id as the response wrote it: gSOAP keeps ids with the "#" of a reference in front.
const char* shownId(const char* id);

// Why a Content-Length header value cannot be taken: the fault text, or nothing when it is a
// byte count of at most kMaxResponseBytes. Blanks around the digits are allowed.
std::optional<std::string> contentLengthProblem(std::string_view value);

}  // namespace rcmd_soap

#endif  // QV_RCMD_SOAP_RESPONSE_CHECKS_H_
