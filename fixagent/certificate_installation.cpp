// Installing the management server's certificate for a web management product.
#include <cstring>
#include <optional>
#include <string>

#include "fixagent/agent_detection.h"
#include "fixagent/system_drive.h"
#include "fixagent/tool_files.h"
#include "fixagent/trust_repair.h"
#include "platform/reg_file.h"  // equalsIgnoringCase
#include "platform/windows_files.h"

namespace fixagent {
namespace {

// The longest certificate path the products read, with room to spare.
constexpr size_t kCertificatePathLimit = 260;

// Names Windows keeps for devices, whatever extension follows: "NUL.pem" is no file.
constexpr const char* kDeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                        "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                        "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

// The certificate name comes from the input and becomes a file name. One that could lead
// out of the certificate directory (a separator, a drive, a parent directory), that
// Windows refuses or changes (a reserved character, a control character, a blank or dot
// at the end) or that names a device is refused: the copy would land elsewhere, or
// nowhere, and still count as installed.
bool isWindowsFileName(const std::string& name) {
  if (name.empty() || name.back() == ' ' || name.back() == '.') return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || std::strchr("<>:\"/\\|?*", c) != nullptr) return false;
  }
  const std::string stem = name.substr(0, name.find('.'));
  for (const char* device : kDeviceNames) {
    if (platform::equalsIgnoringCase(stem, device)) return false;
  }
  return true;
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
  if (!isWindowsFileName(certificateName) ||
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
