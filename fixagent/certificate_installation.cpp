// Installing the management server's certificate for a web management product.
#include <optional>
#include <string>

#include "fixagent/agent_detection.h"
#include "fixagent/system_drive.h"
#include "fixagent/tool_files.h"
#include "fixagent/trust_repair.h"
#include "platform/windows_file_names.h"
#include "platform/windows_files.h"

namespace fixagent {
namespace {

// The longest certificate path the products read, with room to spare.
constexpr size_t kCertificatePathLimit = 260;

// The certificate name comes from the input and becomes a file name. One that could lead
// out of the certificate directory (a separator, a drive, a parent directory), that
// Windows refuses or changes (a reserved character, a control character, a blank or dot
// at the end) or that names a device is refused: the copy would land elsewhere, or
// nowhere, and still count as installed.
bool isCertificateFileName(const std::string& name) {
  return platform::isWindowsFileName(name) && !platform::isWindowsDeviceName(name);
}

}  // namespace

bool installCertificate(const std::string& certificateName, const WebProduct& product, int* agentFlags,
                        RepairResults* results) {
  const std::string directory = product.certificateDirectory;
  if (certificateName.size() + directory.size() + 10 >= kCertificatePathLimit) {
    results->addResult(kCertificatePathTooLong);
    return false;
  }
  const std::optional<std::string> source = toolFilePath(kCertificateFileName);
  if (!source) return false;
  if (!isCertificateFileName(certificateName) ||
      platform::copyFile(*source, systemDrive() + directory + certificateName + ".pem") != platform::kErrorSuccess) {
    results->addResult(kCertificateNotCopied);
    return false;
  }
  // Both products read certificates at start-up: whichever was given one, every product
  // present restarts.
  if (*agentFlags & kAgentWeb) *agentFlags |= kRestartWeb;
  if (*agentFlags & kAgentHomedeck) *agentFlags |= kRestartHomedeck;
  results->addResult(product.installedCode);
  return true;
}

}  // namespace fixagent
