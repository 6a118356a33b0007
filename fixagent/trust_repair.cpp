#include "fixagent/trust_repair.h"

#include <optional>

#include "fixagent/system_drive.h"
#include "platform/windows_files.h"

namespace fixagent {
namespace {

// An old web agent entry ends at a carriage return within this many bytes.
constexpr size_t kTrustLineSearch = 256;

constexpr const char* kHomedeckEndTag = "</homedeck>";

// Returns the end of the old entry at pos, when it has one: for a setting ending with its
// line, the first carriage return within kTrustLineSearch bytes; for an element, the end of
// the first end tag in the text (which must not lie before the entry).
std::optional<size_t> oldEntryEnd(const std::string& text, size_t pos, const WebProduct& product) {
  const std::string endTag = product.endTag;
  if (endTag.empty()) {
    const size_t cr = text.find('\r', pos);
    if (cr != std::string::npos && cr - pos < kTrustLineSearch) return cr;
  } else {
    const size_t tag = text.find(endTag);
    if (tag != std::string::npos && tag >= pos) return tag + endTag.size();
  }
  return std::nullopt;
}

// Returns where the old entry at pos and the line end behind it end. An entry without an
// end of its own ends with its line: guessing further would cut into the settings after it.
size_t removalEnd(const std::string& text, size_t pos, const WebProduct& product) {
  const std::optional<size_t> end = oldEntryEnd(text, pos, product);
  if (end) return text.compare(*end, 2, "\r\n") == 0 ? *end + 2 : *end;
  const size_t lineBreak = text.find_first_of("\r\n", pos);
  if (lineBreak == std::string::npos) return text.size();
  if (text.compare(lineBreak, 2, "\r\n") == 0) return lineBreak + 2;
  return lineBreak + 1;
}

}  // namespace

std::string withTrustByCertificate(const std::string& text, const WebProduct& product) {
  std::string result = text;
  const size_t entry = result.find(product.trustEntry);
  if (entry != std::string::npos) result.erase(entry, removalEnd(result, entry, product) - entry);
  const std::string newLine = std::string(product.trustEntry) + kTrustByCertificate + product.endTag + "\r\n";
  const size_t homedeckEnd = result.find(kHomedeckEndTag);
  if (homedeckEnd != std::string::npos) {
    result.resize(homedeckEnd);
    return result + newLine + kHomedeckEndTag + "\r\n";
  }
  return result + newLine;
}

bool repairTrust(const RepairSettings& settings, int* agentFlags, RepairResults* results) {
  bool installed = false;
  for (const WebProduct* product : {&kWebAgent, &kHomePage}) {
    const std::string file = systemDrive() + product->configurationFile;
    std::string text;
    if (platform::readWholeFile(file, &text) != platform::kErrorSuccess) continue;
    if (settings.certificateName.empty()) continue;
    if (platform::replaceFileContent(file, withTrustByCertificate(text, *product)) != platform::kErrorSuccess) {
      results->addResult(kAgentConfigurationNotWritten);
      continue;
    }
    if (installCertificate(settings.certificateName, *product, agentFlags, results)) installed = true;
  }
  return installed;
}

}  // namespace fixagent
