/*
 * Two hooks look at each header and start tag of a response before the library's own handlers get
 * it, and pass it on only when it holds no problem. A problem goes through refuse, which keeps the
 * first one in refusal_ for SoapProxy::call to read after the exchange. reset has to run between
 * responses, since ids_ would otherwise carry ids over into the next one.
 */
#include "rcmd/soap/response_checks.h"

#include <utility>

#include "stdsoap2.h"

namespace rcmd_soap {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<std::string> contentLengthProblem(std::string_view value) {
  while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
  while (!value.empty() && isBlank(value.back())) value.remove_suffix(1);
  const std::string notACount = "The Content-Length of the server's response is not a byte count";
  if (value.empty()) return notACount;
  std::uint64_t count = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return notACount;
    // With the limit at 67108864, count is at most 671088649 after this step, far inside 64 bits;
    // "67108865" is refused at its last digit.
    count = count * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked at every digit, so that the count never wraps.
    if (count > kMaxResponseBytes) {
      return "The Content-Length of the server's response is above the client's limit of " +
             std::to_string(kMaxResponseBytes) + " bytes";
    }
  }
  return std::nullopt;
}

const char* shownId(const char* id) { return *id == '#' ? id + 1 : id; }

// Runs once per context: a second run would save parseHeader itself as libraryParseHeader_, and
// the hook would then call itself without end.
void ResponseChecks::install(struct soap* soap) {
  soap->user = this;
  libraryParseHeader_ = soap->fparsehdr;
  soap->fparsehdr = parseHeader;
  libraryBeginElement_ = soap->feltbegin;
  soap->feltbegin = beginElement;
}

void ResponseChecks::reset() {
  ids_.clear();
  refusal_.reset();
}

int ResponseChecks::refuse(int error, std::string text) {
  if (!refusal_) refusal_ = Refusal{error, std::move(text)};
  return error;
}

int ResponseChecks::parseHeader(struct soap* soap, const char* key, const char* value) {
  auto* checks = static_cast<ResponseChecks*>(soap->user);
  if (soap_tag_cmp(key, "Content-Length") == 0) {
    if (std::optional<std::string> problem = contentLengthProblem(value != nullptr ? value : "")) {
      return checks->refuse(SOAP_HTTP_ERROR, *problem);
    }
  }
  return checks->libraryParseHeader_(soap, key, value);
}

int ResponseChecks::beginElement(struct soap* soap, const char* tag) {
  auto* checks = static_cast<ResponseChecks*>(soap->user);
  if (*soap->id != '\0' && !checks->ids_.insert(soap->id).second) {
    return checks->refuse(SOAP_DUPLICATE_ID, std::string("The server's response gives the id '") +
                                                 shownId(soap->id) + "' to more than one element");
  }
  return checks->libraryBeginElement_ != nullptr ? checks->libraryBeginElement_(soap, tag)
                                                 : SOAP_OK;
}

int refuseResponse(struct soap* soap, int error, std::string text) {
  // A context outside a proxy, as in StatusRecordTest, has no checks, so the error code alone goes
  // back.
  if (soap->user == nullptr) return error;
  return static_cast<ResponseChecks*>(soap->user)->refuse(error, std::move(text));
}

}  // namespace rcmd_soap
