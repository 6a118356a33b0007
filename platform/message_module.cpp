// The parts of a message module that are the same on every host: the text form of a module
// and the cut LoadStringA makes.
#include "platform/message_module.h"

#include <optional>
#include <sstream>

namespace platform {
namespace {

// String identifiers are 16-bit, as resource identifiers are.
constexpr unsigned long kLargestId = 0xffff;

std::optional<unsigned> parseId(const std::string& word) {
  const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
  const std::string digits = hex ? word.substr(2) : word;
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  size_t used = 0;
  unsigned long id = 0;
  try {
    id = std::stoul(digits, &used, hex ? 16 : 10);
  } catch (...) {
    return std::nullopt;
  }
  if (used != digits.size() || id > kLargestId) return std::nullopt;
  return static_cast<unsigned>(id);
}

}  // namespace

std::unique_ptr<MessageModule> MessageModule::parse(const std::string& content) {
  std::unique_ptr<MessageModule> module(new MessageModule());
  std::istringstream lines(content);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t blank = line.find_first_of(" \t");
    const std::optional<unsigned> id = parseId(line.substr(0, blank));
    if (!id || blank == std::string::npos) return nullptr;
    module->strings_.emplace(*id, line.substr(blank + 1));
  }
  return module;
}

size_t MessageModule::loadString(unsigned id, size_t capacity, std::string* text) const {
  text->clear();
  const auto found = strings_.find(id);
  if (found == strings_.end() || capacity == 0) return 0;
  *text = found->second.substr(0, capacity - 1);
  return text->size();
}

}  // namespace platform
