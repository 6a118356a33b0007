// smic on the MIB modules that real systems ship: every module of the SNMP agent's own set
// and of the standard SNMPv2/SNMPv3 set that Debian installs, each compiled in a directory
// that holds all the others under the names the import search looks for. Each must compile,
// and no .cfg may name a parent it does not define.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/program_runner.h"

namespace mibc {
namespace {

// The packages and how their module files are named.
struct ModuleSet {
  const char* package;
  const char* extension;
};
constexpr ModuleSet kModuleSets[] = {{"libsnmp-base", ".txt"}, {"erlang-snmp", ".mib"}};

// The names every .cfg may use as a parent without defining them.
const std::set<std::string> kFixedAncestors = {"ccitt",    "iso",       "joint-iso-ccitt", "org",
                                               "dod",      "internet",  "directory",       "mgmt",
                                               "experimental", "private", "enterprises"};

// Modules that stop at an error the grammar keeps, with its message: the installed RFC-1215
// lacks its module's closing END.
const std::map<std::string, std::string> kKeptErrors = {
    {"RFC-1215", "Error defining MIB Module: Missing keyword END"},
};

// Returns the lines of the file that lists what package installs (dpkg -L, asked when the
// build was configured).
std::vector<std::string> packageFiles(const std::string& package) {
  std::vector<std::string> lines;
  std::istringstream list(testsupport::readFile(std::string(QV_REAL_MIB_LISTS) + "/" + package + ".list").value_or(""));
  for (std::string line; std::getline(list, line);) lines.push_back(line);
  return lines;
}

// The module files a package installs: files with the set's extension in a directory named
// mibs, or in its v1 directory, where the SMIv1 base modules lie.
std::map<std::string, std::string> installedModules() {
  std::map<std::string, std::string> modules;  // module name -> file
  for (const ModuleSet& set : kModuleSets) {
    for (const std::string& file : packageFiles(set.package)) {
      const std::filesystem::path path(file);
      const std::string name = path.filename().string();
      if ((path.parent_path().filename() == "mibs" || path.parent_path().filename() == "v1") &&
          path.extension() == set.extension && std::filesystem::is_regular_file(path)) {
        modules[name.substr(0, name.size() - std::string(set.extension).size())] = file;
      }
    }
  }
  return modules;
}

// What a .cfg defines and which parents it names.
struct CfgNames {
  std::set<std::string> defined;
  std::set<std::string> parents;
};

CfgNames namesIn(const std::string& cfg) {
  CfgNames names;
  static const std::regex kDefinition(R"(^(\S+) (OBJECT IDENTIFIER ::=|OBJECT-TYPE$|TRAP-TYPE$))");
  static const std::regex kRegistration(R"(::= \{ (\S+) -?\d+ \})");
  static const std::regex kEnterprise(R"(^\tENTERPRISE (\S+)$)");
  std::istringstream lines(cfg);
  std::smatch match;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, match, kDefinition)) names.defined.insert(match[1]);
    if (std::regex_search(line, match, kRegistration)) names.parents.insert(match[1]);
    if (std::regex_search(line, match, kEnterprise)) names.parents.insert(match[1]);
  }
  return names;
}

TEST(RealMibs, EveryInstalledModuleCompilesAndReachesARoot) {
  const std::map<std::string, std::string> modules = installedModules();
  // Both sets are installed by scripts/bootstrap; a set that went missing is a failure, not
  // a reason to test less.
  ASSERT_GE(modules.size(), 30u) << "the real MIB modules are not installed (scripts/bootstrap)";
  testsupport::TempDir dir;
  for (const auto& [module, file] : modules) {
    testsupport::makeSymlink(file, dir.file(module + ".mib"));
  }
  for (const auto& [module, file] : modules) {
    SCOPED_TRACE(module);
    testsupport::ProgramRun run;
    run.executable = testsupport::programDirectory() + "/smic";
    run.argv = {"smic", module + ".mib"};
    run.cwd = dir.path();
    const testsupport::ProgramResult result = testsupport::runConsoleProgram(run);
    const auto kept = kKeptErrors.find(module);
    if (kept != kKeptErrors.end()) {
      EXPECT_EQ(1, result.status) << result.out;
      EXPECT_NE(std::string::npos, result.out.find(kept->second)) << result.out;
      continue;
    }
    EXPECT_EQ(0, result.status) << result.out;
    const CfgNames names = namesIn(testsupport::readTextFile(dir.file(module + ".cfg")).value_or(""));
    for (const std::string& parent : names.parents) {
      EXPECT_TRUE(names.defined.count(parent) != 0 || kFixedAncestors.count(parent) != 0)
          << module << ".cfg names the parent " << parent << " but does not define it";
    }
  }
}

}  // namespace
}  // namespace mibc
