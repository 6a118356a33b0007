/*
 * Builds a throwaway machine in a temporary directory: registry.reg for the registry, drive_c for
 * the drive, and tool/bin for the program with its messages and input. Tests set these files up,
 * run the program as a child process pointed at the directory, then read the same files back. The
 * registry readers parse registry.reg anew on each call, so they see what the run wrote. A
 * registry must be chosen before sections are added to it.
 */
#include "fixagent/program_fixture.h"

#include "platform/paths.h"

#include <filesystem>

#include "fixagent/snmp_steps.h"  // valueNumber
#include "platform/paths.h"
#include "platform/reg_file.h"

namespace fixagent {
namespace {

// The key found lies inside tree, so callers keep the tree in a local for as long as they use the
// pointer.
const platform::RegKey* findMachineKey(const platform::RegTree& tree, const std::string& keyPath) {
  return platform::findKey(tree.root(platform::RegistryRoot::kLocalMachine), keyPath);
}

platform::RegTree registryOf(const testsupport::TempDir& machine) {
  platform::RegTree tree;
  std::string err;
  // A missing file is parsed as empty text. A parse error fails the test without ending it, and
  // the tree is returned as it stands.
  EXPECT_TRUE(platform::parseRegFile(testsupport::readFile(machine.file("registry.reg")).value_or(""), &tree, &err))
      << err;
  return tree;
}

}  // namespace

std::string fixture(const std::string& name) {
  std::optional<std::string> content = testsupport::readFile(std::string(QV_FIXAGENT_TESTDATA) + "/" + name);
  EXPECT_TRUE(content.has_value()) << name;
  return content.value_or("");
}

// Spells out the layout apart from RepairResults::fileBytes, so a change there shows as a
// mismatch. Severity is byte 0, the number of codes byte 15, and each code follows the 16-byte
// header low byte first: severity 0 with codes 0x0001 and 0x0102 gives 20 bytes ending 01 00 02
// 01.
std::string resultFileBytes(int severity, const std::vector<unsigned>& codes) {
  std::string bytes(16, '\0');
  bytes[0] = static_cast<char>(severity);
  bytes[15] = static_cast<char>(codes.size());
  for (unsigned code : codes) bytes += std::string{static_cast<char>(code & 0xff), static_cast<char>(code >> 8)};
  return bytes;
}

FixagentProgramFixture::FixagentProgramFixture() {
  // The program lies in the machine's directory, outside its drives: a Windows host names
  // such a place with a drive letter, which the machine then takes as the host's path.
  std::filesystem::create_directories(machine_.file("tool/bin"));
  // Copying a file makes no directories, so tool/bin has to exist before this and the next copy.
  install("fixagent");
  const std::string messages = platform::kWindowsHost ? "en.dll" : "en.msg";
  std::filesystem::copy_file(testsupport::programDirectory() + "/" + messages, beside(messages));
}

void FixagentProgramFixture::useRegistry(const std::string& name) {
  registry_ = fixture(name);
  testsupport::writeFile(machine_.file("registry.reg"), registry_);
}

// Starts from the text kept by useRegistry, not from the file on disk. A second call therefore
// replaces the sections of the first, and changes a run made to the registry are dropped.
void FixagentProgramFixture::addToRegistry(const std::string& sections) {
  testsupport::writeFile(machine_.file("registry.reg"), registry_ + "\n" + sections);
}

void FixagentProgramFixture::writeOnDrive(const std::string& relative, const std::string& content) {
  testsupport::writeFile(onDrive(relative), content);
}

std::optional<std::string> FixagentProgramFixture::readOnDrive(const std::string& relative) const {
  return testsupport::readFile(onDrive(relative));
}

void FixagentProgramFixture::useWebServer() {
  useRegistry("web_server.reg");
  writeOnDrive("WINDOWS/System32/drivers/etc/hosts", fixture("hosts"));
  writeOnDrive(kWebAgentIni, fixture("qtrwebagx.ini"));
  writeOnDrive(kHomePageXml, fixture("hdzpd.xml"));
  std::filesystem::create_directories(onDrive("quinta/wbem/certs"));
  std::filesystem::create_directories(onDrive("corvane/homedeck/certs"));
  testsupport::writeFile(beside("cert.pem"), fixture("cert.pem"));
  useInput(fixture("web_fixagent.xml"));
}

void FixagentProgramFixture::useInput(const std::string& content) { testsupport::writeFile(beside("fixagent.xml"), content); }

// The copy throws when its target exists, so a name can be installed once, and the constructor has
// already used "fixagent".
void FixagentProgramFixture::install(const std::string& name) {
  std::filesystem::copy_file(testsupport::programDirectory() + "/fixagent" + platform::kExecutableSuffix,
                             beside(name + platform::kExecutableSuffix));
}

testsupport::ProgramRun FixagentProgramFixture::programRun(const std::string& name) const {
  testsupport::ProgramRun run;
  run.executable = beside(name + platform::kExecutableSuffix);
  run.argv = {name};
  // This variable keeps the run on the emulated machine.
  run.env["QV_MACHINE"] = machine_.path();
  return run;
}

testsupport::ProgramResult FixagentProgramFixture::run(const std::string& name) {
  testsupport::ProgramResult result = testsupport::runConsoleProgram(programRun(name));
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  return result;
}

std::vector<std::string> FixagentProgramFixture::valueNames(const std::string& keyPath) const {
  const platform::RegTree tree = registryOf(machine_);
  const platform::RegKey* key = findMachineKey(tree, keyPath);
  // The marker tells a missing key from a key without values, which gives an empty list.
  if (key == nullptr) return {"(no key)"};
  std::vector<std::string> names;
  for (const platform::RegValueEntry& value : key->values) names.push_back(value.name);
  return names;
}

std::optional<std::string> FixagentProgramFixture::valueText(const std::string& keyPath,
                                                             const std::string& name) const {
  const platform::RegTree tree = registryOf(machine_);
  const platform::RegKey* key = findMachineKey(tree, keyPath);
  const platform::RegValueEntry* value = key == nullptr ? nullptr : key->findValue(name);
  if (value == nullptr) return std::nullopt;
  // Numbers come back in decimal: a dword of 0x10 reads as "16".
  if (value->value.type == platform::kRegDword) return std::to_string(valueNumber(value->value).value_or(0));
  return platform::registryText(value->value);
}

}  // namespace fixagent
