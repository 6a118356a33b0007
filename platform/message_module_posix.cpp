// Message modules as text files beside the executable (see the header for the form).
#include "platform/message_module.h"

#include <fstream>
#include <sstream>

#include "platform/paths.h"

namespace platform {

std::unique_ptr<MessageModule> MessageModule::load(const std::string& name) {
  const std::optional<std::string> executable = ownExecutablePath();
  if (!executable) return nullptr;
  const std::string path = executable->substr(0, executable->rfind(kDirSeparator) + 1) + name + ".msg";
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  std::ostringstream content;
  content << file.rdbuf();
  if (file.bad()) return nullptr;
  return parse(content.str());
}

}  // namespace platform
