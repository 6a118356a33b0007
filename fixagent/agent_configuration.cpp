/*
 * Supplies the service names and hashes the web repair works with. Parsing starts from the
 * built-in defaults and overwrites single settings, so whatever a file omits or states badly keeps
 * its default. Loading falls back to the same defaults when the file cannot be read.
 */
#include "fixagent/agent_configuration.h"

#include <optional>
#include <sstream>

#include "fixagent/tool_files.h"
#include "platform/windows_files.h"

namespace fixagent {
namespace {

bool isHash(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// The carriage return counts as blank because getline splits at the line feed only and leaves it
// on lines from Windows files. Text of blanks alone gives an empty string.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> commaList(const std::string& text) {
  std::vector<std::string> items;
  std::istringstream list(text);
  // Empty items are dropped after trimming, so "A, ,B" gives A and B.
  for (std::string item; std::getline(list, item, ',');) {
    item = trimmed(item);
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

}  // namespace

AgentConfiguration defaultAgentConfiguration() {
  // The values fill the structure by position: both hashes are strings, so swapping those two
  // fields in the header would silently exchange them. The order of the services is also the order
  // they start in.
  return AgentConfiguration{
      {
          "QtrWebMgmt",       // web management agent
          "QtrWebHttp",       // its web server
          "QtrFoundation",    // foundation agent the others report through
          "QtrHostAgent",     // host agent
          "QtrNicAgent",      // network adapter agent
          "QtrStorageAgent",  // storage agent
          "QtrPerfMon",       // performance monitor
          "QtrPerfLogger",    // performance logger
          "QtrDiagAgent",     // diagnostic agent
          "QtrVersionAgent",  // version-control agent
          "QtrRemoteMon",     // remote monitor
      },
      "5f0d3c9a1b7e42d68c0a9e1f3b5d7c92",
      "a3e81c6f09b24d7e95c1f0a8d6b3e472",
  };
}

AgentConfiguration parseAgentConfiguration(const std::string& text) {
  AgentConfiguration configuration = defaultAgentConfiguration();
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line = trimmed(line);
    // The first equals sign divides the line; later ones belong to the value.
    const size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || line[0] == ';' || equals == std::string::npos) continue;
    const std::string name = trimmed(line.substr(0, equals));
    const std::string value = trimmed(line.substr(equals + 1));
    // Names match by exact case. When a setting is repeated, the last valid value wins.
    if (name == "AgentServices") {
      std::vector<std::string> services = commaList(value);
      // The file's list replaces the default services as a whole rather than adding to them.
      if (!services.empty()) configuration.agentServices = std::move(services);
    } else if (name == "AnonymousVerifyHash" && isHash(value)) {
      configuration.anonymousVerifyHash = value;
    } else if (name == "LoginVerifyHash" && isHash(value)) {
      configuration.loginVerifyHash = value;
    }
  }
  return configuration;
}

AgentConfiguration loadAgentConfiguration() {
  const std::optional<std::string> path = toolFilePath(kAgentConfigurationFileName);
  std::string text;
  if (!path || platform::readWholeFile(*path, &text) != platform::kErrorSuccess) return defaultAgentConfiguration();
  return parseAgentConfiguration(text);
}

}  // namespace fixagent
