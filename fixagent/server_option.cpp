// The server option: a keyword and its value as an active line of the SSH server's
// configuration, sshd_config.
#include <optional>

#include "fixagent/cygwin_mounts.h"
#include "fixagent/ssh_repair.h"
#include "platform/windows_files.h"

namespace fixagent {

bool setServerOption(const std::string& keyword, const std::string& value, RepairResults* results) {
  const std::string wanted = keyword + " " + value;
  const std::optional<std::string> root = cygwinRoot();
  const std::string file = root.value_or("") + "\\etc\\sshd_config";
  std::string text;
  if (!root || platform::readWholeFile(file, &text) != platform::kErrorSuccess) {
    results->addResult(kSshConfigurationNotWritten);
    return false;
  }
  const size_t present = text.find(wanted);
  if (present != std::string::npos && (present == 0 || text[present - 1] != '#')) return true;

  size_t start = text.find(keyword);
  if (start == std::string::npos) return false;
  if (start > 0 && text[start - 1] == '#') --start;  // the commented line becomes active
  size_t end = text.find('\n', start);
  if (end == std::string::npos) return false;
  if (end > start && text[end - 1] == '\r') --end;
  text.replace(start, end - start, wanted);
  if (platform::replaceFileContent(file, text) != platform::kErrorSuccess) {
    results->addResult(kSshConfigurationNotWritten);
    return false;
  }
  return true;
}

}  // namespace fixagent
