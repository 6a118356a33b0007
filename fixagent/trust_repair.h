// The trust repair: the web agent and the management home page are set to trust the
// management server by its certificate, and the certificate is installed for each.
#ifndef QV_FIXAGENT_TRUST_REPAIR_H_
#define QV_FIXAGENT_TRUST_REPAIR_H_

#include <string>

#include "fixagent/repair_results.h"
#include "fixagent/repair_settings.h"

namespace fixagent {

// One web management product: its configuration file and how trust is written in it, and
// where its certificates go. Paths are below the system drive.
struct WebProduct {
  const char* configurationFile;
  const char* trustEntry;  // what starts the trust setting
  const char* endTag;      // what ends it, or "" for a setting that ends with its line
  const char* certificateDirectory;
  ResultCode installedCode;
};

inline constexpr WebProduct kWebAgent = {"\\quinta\\wbem\\homepage\\qtrwebagx.ini", "TrustMode=", "",
                                         "\\quinta\\wbem\\certs\\", kWebAgentCertificateInstalled};
inline constexpr WebProduct kHomePage = {"\\corvane\\homedeck\\conf\\hdzpd.xml", "<trustmode>", "</trustmode>",
                                         "\\corvane\\homedeck\\certs\\", kHomePageCertificateInstalled};

// The trust value written.
inline constexpr const char* kTrustByCertificate = "TrustByCert";

// Sets trust by certificate in the configuration file of each product that has one and
// installs the certificate for it. Returns whether a certificate was installed; sets the
// restart flags in *agentFlags.
bool repairTrust(const RepairSettings& settings, int* agentFlags, RepairResults* results);

// Returns text with its trust setting of product replaced by trust by certificate: every
// old entry removed with the line end that follows it (also one that the removal of
// another forms), and the new line placed before "</homedeck>" (with nothing after that
// tag kept) or else at the end, as a line of its own. Added lines end with text's line end
// (text_lines.h).
std::string withTrustByCertificate(const std::string& text, const WebProduct& product);

// Copies the certificate beside the program into product's certificate directory under
// the certificate name. Returns whether it was installed; sets the restart flags of the
// products present in *agentFlags.
bool installCertificate(const std::string& certificateName, const WebProduct& product, int* agentFlags,
                        RepairResults* results);

}  // namespace fixagent

#endif  // QV_FIXAGENT_TRUST_REPAIR_H_
