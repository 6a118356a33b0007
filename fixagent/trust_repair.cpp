#include "fixagent/trust_repair.h"

#include <string_view>

#include "fixagent/system_drive.h"
#include "fixagent/text_lines.h"
#include "platform/windows_files.h"

namespace fixagent {
namespace {

// An old web agent entry ends at a carriage return within this many bytes.
constexpr size_t kTrustLineSearch = 256;

constexpr const char* kHomedeckEndTag = "</homedeck>";

// Returns where the old entry at pos ends, together with the line end that follows it
// directly (CR LF or LF). A web agent entry ends at the first carriage return within
// kTrustLineSearch bytes, but never past its line; an element ends with the first end tag
// in the text, when that does not lie before it. An entry without an end of its own ends
// with its line: guessing further would cut into the settings after it. Each entry ends
// past its own trust entry text.
size_t removalEnd(const std::string& text, size_t pos, const WebProduct& product) {
  const std::string_view endTag = product.endTag;
  if (endTag.empty()) {
    const size_t lineBreak = text.find_first_of("\r\n", pos);
    // A carriage return alone ends the entry and stays.
    if (lineBreak != std::string::npos && text[lineBreak] == '\r' && lineBreak - pos < kTrustLineSearch) {
      return pastLineEnd(text, lineBreak);
    }
  } else {
    const size_t tag = text.find(endTag);
    if (tag != std::string::npos && tag >= pos) return pastLineEnd(text, tag + endTag.size());
  }
  return lineAt(text, pos).next;
}

}  // namespace

std::string withTrustByCertificate(const std::string& text, const WebProduct& product) {
  std::string result = text;
  const std::string lineEnd(lineEndOf(text));
  // The old entry goes, and so does every other one, also one that the text around a
  // removed entry forms: the new line is then the only entry the product reads. No entry
  // starts before the one removed, so a new one starts at most an entry's length before it.
  const std::string_view entry = product.trustEntry;
  for (size_t from = 0, at = 0; (at = result.find(entry, from)) != std::string::npos;) {
    result.erase(at, removalEnd(result, at, product) - at);
    from = at >= entry.size() ? at - entry.size() + 1 : 0;
  }
  const std::string trustLine = std::string(entry) + kTrustByCertificate + product.endTag;
  const size_t homedeckEnd = result.find(kHomedeckEndTag);
  if (homedeckEnd != std::string::npos) {
    result.resize(homedeckEnd);
    return result + trustLine + lineEnd + kHomedeckEndTag + lineEnd;
  }
  appendLine(&result, trustLine, lineEnd, true);
  return result;
}

bool repairTrust(const RepairSettings& settings, int* agentFlags, RepairResults* results) {
  bool installed = false;
  for (const WebProduct* product : {&kWebAgent, &kHomePage}) {
    const std::string file = systemDrive() + product->configurationFile;
    std::string text;
    const long read = platform::readWholeFile(file, &text);
    // A product without its file is not installed; one whose file fails to read is, and
    // its trust cannot be set.
    if (read == platform::kErrorFileNotFound || read == platform::kErrorPathNotFound) continue;
    if (settings.certificateName.empty()) continue;
    if (read != platform::kErrorSuccess) {
      results->addResult(kAgentConfigurationNotWritten);
      continue;
    }
    if (platform::replaceFileContent(file, withTrustByCertificate(text, *product)) != platform::kErrorSuccess) {
      results->addResult(kAgentConfigurationNotWritten);
      continue;
    }
    if (installCertificate(settings.certificateName, *product, agentFlags, results)) installed = true;
  }
  return installed;
}

}  // namespace fixagent
