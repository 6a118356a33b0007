// smic on modules in the form users feed it: the standard SNMP modules (SMIv1 and SMIv2)
// compiled beside each other, each as the main file and as an import.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/program_runner.h"

namespace mibc {
namespace {

// Runs the smic program on copies of the standard modules and checks its exit status, its console
// output and the .cfg it writes. The fixture gives each test a fresh directory that holds all the
// modules and serves as the working directory of the run. A test calls compile() before cfg(),
// because the .cfg appears there only through a run. Expected texts are found as substrings, and a
// leading line feed ties a match to the start of a line.
const std::string kStandardDir = std::string(QV_MIBC_TESTDATA) + "/standard";

class StandardMibsTest : public ::testing::Test {
 protected:
  // Copies keep the written .cfg files out of the source directory, whose listing the tests use as
  // the list of modules.
  void SetUp() override {
    for (const auto& name : testsupport::listNames(kStandardDir)) {
      std::filesystem::copy_file(kStandardDir + "/" + name, dir_.file(name));
    }
  }
  // mibFile is relative to the temporary directory. The status is returned unchecked, so the
  // caller has to test it before it trusts a .cfg.
  testsupport::ProgramResult compile(const std::string& mibFile) {
    testsupport::ProgramRun run;
    run.executable = testsupport::programDirectory() + "/smic";
    run.argv = {"smic", mibFile};
    run.cwd = dir_.path();
    return testsupport::runConsoleProgram(run);
  }
  // A .cfg that cannot be read gives an empty text, so a search for an expected part fails in the
  // test itself.
  std::string cfg(const std::string& base) { return testsupport::readTextFile(dir_.file(base + ".cfg")).value_or(""); }

  testsupport::TempDir dir_;
};

TEST_F(StandardMibsTest, EachModuleCompilesWithItsImportsResolved) {
  for (const auto& name : testsupport::listNames(kStandardDir)) {
    testsupport::ProgramResult result = compile(name);
    EXPECT_EQ(0, result.status) << name << result.out;
    EXPECT_TRUE(result.out.ends_with("\nMib Compilation completed successfully\n")) << name << result.out;
    EXPECT_EQ(std::string::npos, result.out.find("Line: ")) << name << result.out;
  }
  // Every module contributes its copy and one .cfg, so 10 modules must leave 20 names.
  EXPECT_EQ(testsupport::listNames(kStandardDir).size() * 2, testsupport::listNames(dir_.path()).size())
      << "each module leaves its .cfg and nothing else";
}

TEST_F(StandardMibsTest, ImportedChainsComeFirstTopDown) {
  // ifIndex and ifDescr share every ancestor up to ifEntry, so a chain written once per import
  // would show up as a repeat.
  testsupport::writeFile(dir_.file("acme.mib"),
                         "ACME-MIB DEFINITIONS ::= BEGIN\n"
                         "IMPORTS enterprises, Integer32 FROM SNMPv2-SMI\n"
                         "        ifIndex, ifDescr, InterfaceIndex FROM IF-MIB\n"
                         "        DisplayString FROM SNMPv2-TC;\n"
                         "acme OBJECT IDENTIFIER ::= { enterprises 4711 }\n"
                         "acmePort OBJECT-TYPE SYNTAX InterfaceIndex MAX-ACCESS read-only STATUS current\n"
                         "    DESCRIPTION \"The port.\" ::= { acme 1 }\n"
                         "END\n");
  testsupport::ProgramResult result = compile("acme.mib");
  ASSERT_EQ(0, result.status) << result.out;
  EXPECT_NE(std::string::npos, result.out.find("\nProcessing import file: IF-MIB.mib"));
  const std::string text = cfg("acme");
  const std::vector<std::string> inOrder = {
      "#-MIBFILE: acme.mib\n\nACME-MIB DEFINITIONS ::= BEGIN\n\n",
      "\nmib-2 OBJECT IDENTIFIER ::= { mgmt 1 }",
      "\ninterfaces OBJECT IDENTIFIER ::= { mib-2 2 }",
      "\nifTable OBJECT IDENTIFIER ::= { interfaces 2 }",
      "\nifEntry OBJECT IDENTIFIER ::= { ifTable 1 }",
      "\nifIndex OBJECT IDENTIFIER ::= { ifEntry 1 }",
      "\nifDescr OBJECT IDENTIFIER ::= { ifEntry 2 }",
      "\nacme OBJECT IDENTIFIER ::= { enterprises 4711 }\n",
      "\nacmePort OBJECT-TYPE\n\tSYNTAX InterfaceIndex\n",  // the imported type is written above
      "\nEND\n\n",
  };
  // Each search starts behind the previous match, which proves the order. A line feed that ends
  // one part cannot also begin the next, so a blank line must separate acme from acmePort.
  size_t at = 0;
  for (const std::string& part : inOrder) {
    const size_t found = text.find(part, at);
    ASSERT_NE(std::string::npos, found) << part << "\nin\n" << text;
    at = found + part.size();
  }
  EXPECT_EQ(1u, [&] {
    size_t count = 0;
    for (size_t p = text.find("\nmib-2 OBJECT"); p != std::string::npos; p = text.find("\nmib-2 OBJECT", p + 1)) ++count;
    return count;
  }()) << "each ancestor is written once";
  // Nothing in acme.mib uses DisplayString; importing it is enough to have it written.
  EXPECT_NE(std::string::npos, text.find("\nDisplayString ::=\n\tOCTET STRING (SIZE(0..255))\n"));
  // A missing InterfaceIndex gives npos, which is less than nothing, so this fails then too.
  EXPECT_LT(text.find("\nInterfaceIndex ::=\n\tINTEGER (1..2147483647)\n"), text.find("\nacmePort OBJECT-TYPE"));
}

TEST_F(StandardMibsTest, SmiV1TrapsAndConversions) {
  ASSERT_EQ(0, compile("RFC1215-TRAPS.mib").status);
  const std::string traps = cfg("RFC1215-TRAPS");
  EXPECT_NE(std::string::npos, traps.find("\ncoldStart TRAP-TYPE\n\tENTERPRISE snmp\nDESCRIPTION \""));
  EXPECT_NE(std::string::npos, traps.find("\tVARIABLES { ifIndex }\n\n\t--#TYPE \"Link down\"\n\n\t--#SEVERITY MAJOR\n"));
  EXPECT_NE(std::string::npos, traps.find("\t::= 3\n")) << "linkDown, number 2 of snmp, is written as 3";

  ASSERT_EQ(0, compile("IF-MIB.mib").status);
  const std::string ifMib = cfg("IF-MIB");
  // The notification's parent, snmpTraps, becomes the ENTERPRISE and its OBJECTS become the
  // VARIABLES.
  EXPECT_NE(std::string::npos, ifMib.find("\nlinkDown TRAP-TYPE\n\tENTERPRISE snmpTraps\n\tVARIABLES { ifIndex, "
                                          "ifAdminStatus, ifOperStatus }\n"));
  EXPECT_NE(std::string::npos, ifMib.find("\nifStackStatus OBJECT-TYPE\n\tSYNTAX RowStatus\n\tACCESS read-only\n"));
  // The module declares this column as Counter64; the .cfg carries it as Counter.
  EXPECT_NE(std::string::npos, ifMib.find("\nifHCInOctets OBJECT-TYPE\n\tSYNTAX Counter\n"));
}

}  // namespace
}  // namespace mibc
