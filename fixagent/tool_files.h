// The files that lie beside the program: its input, result file, completion marker,
// certificate and public key.
//
// Each is found by putting its name in the place of the program's own file name
// ("fixagent" and the host's executable suffix, found without regard to letter case in
// the last part of the program's path); the directory stays as it is. A program that
// carries another name finds none of them.
#ifndef QV_FIXAGENT_TOOL_FILES_H_
#define QV_FIXAGENT_TOOL_FILES_H_

#include <optional>
#include <string>

namespace fixagent {

inline constexpr const char* kInputFileName = "fixagent.xml";
inline constexpr const char* kResultFileName = "fixagent.log";
inline constexpr const char* kCompletionMarkerName = "fixagent.cmp";
inline constexpr const char* kCertificateFileName = "cert.pem";
inline constexpr const char* kPublicKeyFileName = ".runeSshKey.pub";

// Returns the path of the file called name beside the program at executablePath, or
// nothing when the program does not carry its expected name.
std::optional<std::string> toolFilePath(const std::string& executablePath, const std::string& name);

// Returns the path of the file called name beside the running program, or nothing.
std::optional<std::string> toolFilePath(const std::string& name);

}  // namespace fixagent

#endif  // QV_FIXAGENT_TOOL_FILES_H_
