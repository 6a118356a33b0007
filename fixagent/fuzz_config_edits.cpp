// libFuzzer target: fixagent's edits of configuration files it finds on the managed
// machine, whose content nobody controls.
//
// The first byte of the input picks the edit; the rest is its arguments and the file:
//   0, 1  the trust setting of the web agent (0) or the home page (1): the rest is the
//         configuration text; the result must hold exactly one new trust line, where the
//         repair puts it, and no old trust entry beyond those it kept;
//   2     the SSH server option (HostbasedAuthentication yes): the rest is sshd_config;
//   3     the host equivalence file: a line of comma-separated hosts, then shosts.equiv;
//   4     the known hosts: a line of hosts, a line with the key, then ssh_known_hosts.
// The file edits run through their real functions on an emulated machine in a directory
// of the target's own (QV_MACHINE), with the registry of a server that has Cygwin.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fixagent/repair_results.h"
#include "fixagent/ssh_repair.h"
#include "fixagent/trust_repair.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "fuzz_config_edits: %s\n---\n%s\n---\n", what, text.c_str());
  std::abort();
}

size_t countOf(std::string_view text, std::string_view part) {
  size_t count = 0;
  for (size_t pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, pos + 1)) ++count;
  return count;
}

std::string takeLine(std::string_view* input) {
  const size_t end = input->find('\n');
  const std::string line(input->substr(0, end));
  input->remove_prefix(end == std::string_view::npos ? input->size() : end + 1);
  return line;
}

std::vector<std::string> splitHosts(const std::string& line) {
  std::vector<std::string> hosts;
  std::stringstream in(line);
  for (std::string host; std::getline(in, host, ',');) {
    if (!host.empty()) hosts.push_back(host);
  }
  return hosts;
}

// The repair skips a name with white space in it: in the host files a blank ends a name.
bool isHostName(const std::string& host) { return host.find_first_of(" \t\r\n") == std::string::npos; }

void checkTrust(const std::string& text, const fixagent::WebProduct& product) {
  const std::string result = fixagent::withTrustByCertificate(text, product);
  const std::string newLine =
      std::string(product.trustEntry) + fixagent::kTrustByCertificate + product.endTag + "\r\n";
  const std::string homedeckEnd = "</homedeck>\r\n";
  std::string_view kept(result);
  if (text.find("</homedeck>") != std::string::npos && kept.ends_with(homedeckEnd)) {
    kept.remove_suffix(homedeckEnd.size());
  }
  if (!kept.ends_with(newLine)) fail("the new trust line is not where it belongs", result);
  kept.remove_suffix(newLine.size());
  if (countOf(result, product.trustEntry) != countOf(kept, product.trustEntry) + 1) {
    fail("the new trust line is not the only one added", result);
  }
  // The first old entry goes; others may stay, but the edit must not make new ones.
  const size_t old = countOf(text, product.trustEntry);
  if (countOf(kept, product.trustEntry) > (old == 0 ? 0 : old - 1)) fail("an old trust entry stayed or grew", result);
}

struct Machine {
  fs::path etc;
};

const Machine& machine() {
  static const Machine made = [] {
    char pattern[] = "fixagent-machine-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    const fs::path root = fs::absolute(pattern);
    fs::create_directories(root / "drive_c/cygwin/etc");
    fs::copy_file(QV_FIXAGENT_TESTDATA "/ssh_server.reg", root / "registry.reg");
    setenv("QV_MACHINE", root.c_str(), 1);
    static const fs::path removed = root;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(removed, ignored);
    });
    return Machine{root / "drive_c/cygwin/etc"};
  }();
  return made;
}

void writeFile(const fs::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

void checkServerOption(std::string_view config) {
  const fs::path file = machine().etc / "sshd_config";
  writeFile(file, config);
  fixagent::RepairResults results;
  const bool set = fixagent::setServerOption("HostbasedAuthentication", "yes", &results);
  const std::string after = readFile(file);
  if (!set) {
    if (after != config) fail("a failed option changed the file", after);
    return;
  }
  bool active = false;
  const std::string wanted = "HostbasedAuthentication yes";
  for (size_t pos = after.find(wanted); pos != std::string::npos && !active; pos = after.find(wanted, pos + 1)) {
    active = pos == 0 || after[pos - 1] != '#';
  }
  if (!active) fail("the option is reported set but is not active", after);
}

void checkEquivalentHosts(std::string_view input) {
  const std::vector<std::string> hosts = splitHosts(takeLine(&input));
  const fs::path file = machine().etc / "shosts.equiv";
  writeFile(file, input);
  fixagent::RepairResults results;
  fixagent::addEquivalentHosts(hosts, &results);
  const std::string after = readFile(file);
  for (const std::string& host : hosts) {
    if (!isHostName(host)) continue;  // skipped on purpose
    if (after.find(host) == std::string::npos) fail("a host is missing from the equivalence file", after);
  }
  if (!after.starts_with(std::string(input.substr(0, input.size() - (input.ends_with("\r\n") ? 2 : 0))))) {
    fail("the equivalence file lost what it held", after);
  }
}

void checkKnownHosts(std::string_view input) {
  const std::vector<std::string> hosts = splitHosts(takeLine(&input));
  const std::string key = takeLine(&input);
  const fs::path file = machine().etc / "ssh_known_hosts";
  writeFile(file, input);
  fixagent::RepairResults results;
  fixagent::addKnownHosts(hosts, key, &results);
  const std::string after = readFile(file);
  if (key.empty()) {
    if (after != input) fail("no key, yet the known hosts changed", after);
    return;
  }
  for (const std::string& host : hosts) {
    if (!isHostName(host)) continue;  // skipped on purpose
    if (after.find(host + " " + key) == std::string::npos) fail("a host lacks its key", after);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0:
      checkTrust(std::string(rest), fixagent::kWebAgent);
      break;
    case 1:
      checkTrust(std::string(rest), fixagent::kHomePage);
      break;
    case 2:
      checkServerOption(rest);
      break;
    case 3:
      checkEquivalentHosts(rest);
      break;
    case 4:
      checkKnownHosts(rest);
      break;
  }
  return 0;
}
