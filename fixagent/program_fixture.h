// For program-level tests of fixagent: an emulated Windows machine made from a bundled
// .reg fixture, and a copy of the built program with its message module in a directory of
// its own, as the management server places it beside its input.
#ifndef QV_FIXAGENT_PROGRAM_FIXTURE_H_
#define QV_FIXAGENT_PROGRAM_FIXTURE_H_

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/program_runner.h"

namespace fixagent {

// Returns the content of a file of fixagent/testdata.
std::string fixture(const std::string& name);

// The web management products' configuration files, below drive C:.
inline const std::string kWebAgentIni = "quinta/wbem/homepage/qtrwebagx.ini";
inline const std::string kHomePageXml = "corvane/homedeck/conf/hdzpd.xml";

// The result file's bytes for an overall severity and codes, without texts.
std::string resultFileBytes(int severity, const std::vector<unsigned>& codes);

class FixagentProgramFixture : public ::testing::Test {
 protected:
  FixagentProgramFixture();

  // Makes the machine's registry the fixture called name.
  void useRegistry(const std::string& name);
  // Makes the machine HOST2 of web_server.reg with both web products' configuration files
  // and certificate directories, and puts the certificate and the web repair's input beside
  // the program.
  void useWebServer();
  // Makes the machine's registry the fixture in use with more sections after it.
  void addToRegistry(const std::string& sections);
  // The machine's drive C:, relative being a path below it with "/" between names.
  std::string onDrive(const std::string& relative) const { return machine_.file("drive_c/" + relative); }
  void writeOnDrive(const std::string& relative, const std::string& content);
  std::optional<std::string> readOnDrive(const std::string& relative) const;

  // A file beside the program.
  std::string beside(const std::string& name) const { return machine_.file("tool/bin/" + name); }
  void useInput(const std::string& content);
  // Puts a copy of the built program beside the input under name (with the host's
  // executable suffix).
  void install(const std::string& name);

  // How the copy called name is run: as the management server runs it, on this machine.
  testsupport::ProgramRun programRun(const std::string& name = "fixagent") const;
  // Runs the copy called name; expects exit code 0 and nothing on standard error.
  testsupport::ProgramResult run(const std::string& name = "fixagent");

  // The names of the values of a key below HKEY_LOCAL_MACHINE, as the run left them;
  // {"(no key)"} when there is no such key.
  std::vector<std::string> valueNames(const std::string& keyPath) const;
  // A value's text, or its number for a dword, as the run left it; nothing when absent.
  std::optional<std::string> valueText(const std::string& keyPath, const std::string& name) const;

  testsupport::TempDir machine_;
  std::string registry_;
};

}  // namespace fixagent

#endif  // QV_FIXAGENT_PROGRAM_FIXTURE_H_
