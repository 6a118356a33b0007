#include "rcmd/soap/endpoint_url.h"

#include <cctype>

namespace rcmd_soap {
namespace {

// Whether text begins with prefix, ignoring the letter case of ASCII letters.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool isServiceEndpoint(std::string_view url) {
  std::string_view rest;
  if (startsWithIgnoringCase(url, "http://")) {
    rest = url.substr(7);
  } else if (startsWithIgnoringCase(url, "https://")) {
    rest = url.substr(8);
  } else {
    return false;
  }
  // The library takes everything up to the first "@", wherever it is, as the user part.
  const size_t at = rest.find('@');
  if (at != std::string_view::npos && !rest.empty() && rest[0] != ':' && rest[0] != '@') rest = rest.substr(at + 1);
  if (!rest.empty() && rest[0] == '[') {
    const size_t close = rest.find(']');
    return (close == std::string_view::npos ? rest.size() : close) > 1;
  }
  return !rest.empty() && rest.find_first_of("/:?") != 0;
}

}  // namespace rcmd_soap
