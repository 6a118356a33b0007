// libFuzzer target: how fixagent reads the settings file the management server leaves
// beside it. The file is searched, not parsed, so any bytes must give either no value or
// one that was really there: a value found lies inside the text searched and fits its
// capacity with its terminator (the server's side still keeps them in fixed records).
//
// Each input is read three ways: whole, as the settings file (readRepairSettings); as a
// search of its own (first byte the capacity, then a line with the name, a line with the
// qualifier, empty for none, and the text, for extractElement); and, up to a NUL, as an
// encoded community (decodeCommunity).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fixagent/repair_settings.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& value) {
  std::fprintf(stderr, "fuzz_repair_settings: %s: \"%s\"\n", what, value.c_str());
  std::abort();
}

// A value read straight from text (not decoded): absent, or inside text and within capacity.
void checkFound(const std::string& text, const std::string& value, size_t capacity, const char* field) {
  if (value.empty()) return;
  if (value.size() >= capacity) fail(field, value);
  if (text.find(value) == std::string::npos) fail(field, value);
}

std::string takeLine(std::string_view* input) {
  const size_t end = input->find('\n');
  const std::string line(input->substr(0, end));
  input->remove_prefix(end == std::string_view::npos ? input->size() : end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  // The settings file: only its first part, up to a NUL, is ever seen.
  std::string seen = input.substr(0, fixagent::kInputReadLimit);
  seen.resize(std::min(seen.size(), seen.find('\0')));
  const fixagent::RepairSettings settings = fixagent::readRepairSettings(input);
  checkFound(seen, settings.certificateName, fixagent::kCertificateNameCapacity, "certificate name");
  checkFound(seen, settings.snmpHosts, fixagent::kSnmpHostsCapacity, "SNMP hosts");
  checkFound(seen, settings.passwordHash, fixagent::kHashCapacity, "password hash");
  checkFound(seen, settings.verifyHash, fixagent::kHashCapacity, "verify hash");
  checkFound(seen, settings.sshNames, fixagent::kSshNamesCapacity, "SSH names");
  checkFound(seen, settings.sshHostNames, fixagent::kSshHostNamesCapacity, "SSH host names");
  if (settings.community.size() >= fixagent::kCommunityCapacity) fail("community too long", settings.community);
  if (settings.community.find('\0') != std::string::npos) fail("community holds a NUL", settings.community);
  if ((settings.snmpMode != 0) != !settings.snmpHosts.empty()) fail("SNMP mode without hosts", settings.snmpHosts);

  // One search of the input's choosing.
  if (size > 0) {
    std::string_view rest(input);
    const size_t capacity = static_cast<unsigned char>(rest.front());
    rest.remove_prefix(1);
    const std::string name = takeLine(&rest);
    const std::string qualifierLine = takeLine(&rest);
    const std::optional<std::string> qualifier =
        qualifierLine.empty() ? std::nullopt : std::optional<std::string>(qualifierLine);
    const std::string text(rest);
    const std::optional<std::string> value = fixagent::extractElement(text, name, qualifier, capacity);
    if (value) {
      if (value->empty() || value->size() >= capacity) fail("value does not fit", *value);
      // It lies behind the name (and then the qualifier), between a ">" and a "</".
      const size_t after = text.find(name);
      const size_t at = after == std::string::npos ? std::string::npos : text.find(">" + *value + "</", after);
      if (at == std::string::npos) fail("value not in the text behind its name", *value);
    }
  }

  // The community's escapes only ever shorten it, and a decoded NUL ends it. (A community
  // comes from the text that is seen, which has no NUL of its own.)
  const std::string encoded = input.substr(0, input.find('\0'));
  const std::string decoded = fixagent::decodeCommunity(encoded);
  if (decoded.size() > encoded.size()) fail("decoding lengthened the community", decoded);
  if (decoded.find('\0') != std::string::npos) fail("decoded community holds a NUL", decoded);
  return 0;
}
