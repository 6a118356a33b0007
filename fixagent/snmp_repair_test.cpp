/*
 * Runs the repair on a machine emulated in a temporary directory, with its registry kept as .reg
 * text and its own hosts file. A test sets or extends that text, calls the whole repair or a
 * single step, then compares the recorded codes and the values read back through the registry
 * interface. Codes are compared as an ordered list, so the order of the steps is tested too.
 */
#include "fixagent/snmp_repair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "fixagent/repair_settings.h"
#include "fixagent/snmp_steps.h"
#include "testsupport/files.h"
#include "testsupport/utf8_text.h"

namespace fixagent {
namespace {

// Left without its closing bracket, so that a user can append either "]" or a subkey and "]".
const std::string kParameters = "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\SNMP\\Parameters";

// An SNMP service with one read-only community "public", no trap communities and one
// permitted manager; the management hosts cms1 and cms2 are in the machine's hosts file.
const std::string kSnmpMachine = "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\QvEmulation]\n\"UseHostResolver\"=dword:00000000\n\n" +
    kParameters + "]\n\n" +
    kParameters + "\\ValidCommunities]\n\"public\"=dword:00000004\n\n" +
    kParameters + "\\TrapConfiguration]\n\n" +
    kParameters + "\\PermittedManagers]\n\"1\"=\"localhost\"\n";

// What a key holds: "name=text" for string values, "name=#number" for dwords.
std::vector<std::string> valuesOf(const std::string& keyPath) {
  std::unique_ptr<platform::RegistryKey> key;
  // The marker tells a key that does not open from an empty one, which gives an empty list.
  if (platform::RegistryKey::open(platform::RegistryRoot::kLocalMachine, keyPath, &key) != platform::kErrorSuccess) {
    return {"(no key)"};
  }
  std::vector<std::string> values;
  std::string name;
  platform::RegistryValue value;
  for (unsigned i = 0; key->enumValue(i, &name, &value) == platform::kErrorSuccess; ++i) {
    // valueNumber looks only at the size of the data, so a string of four bytes would count as a
    // number too; the type check below keeps it text.
    const std::optional<std::uint32_t> number = valueNumber(value);
    values.push_back(name + "=" +
                     (value.type == platform::kRegDword && number ? "#" + std::to_string(*number)
                                                                    : platform::registryText(value)));
  }
  return values;
}

std::string trapCommunityKey(const std::string& community) {
  return std::string(kTrapConfigurationKey) + "\\" + community;
}

// Gives each test a fresh machine. useRegistry replaces the whole registry text, while
// addToRegistry appends sections to it; a section that names an existing key again adds its values
// to that key.
class SnmpRepairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useRegistry(kSnmpMachine);
    testsupport::writeFile(machine_.file("drive_c/Windows/System32/drivers/etc/hosts"),
                           "10.1.2.3 cms1\n10.1.2.4 cms2\n");
  }
  void useRegistry(const std::string& content) { testsupport::writeFile(machine_.file("registry.reg"), content); }
  void addToRegistry(const std::string& sections) {
    useRegistry(testsupport::readFile(machine_.file("registry.reg")).value() + "\n" + sections);
  }

  // Runs the repair; returns the codes it recorded.
  std::vector<ResultCode> repair(const std::string& community, std::string hosts, int mode) {
    // hosts is a copy, so the narrowed list is lost here; tests see its effect in the manager that
    // was written.
    RepairResults results;
    repairSnmp(community, &hosts, mode, &results);
    return results.codes();
  }

  // Declared before env_, which takes its path: members are built in the order of declaration.
  testsupport::TempDir machine_;
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
};

using Codes = std::vector<ResultCode>;

// Mode 3 carries both the trap destination and the permitted manager bit; 1 is the first alone, 2
// the second alone.
TEST_F(SnmpRepairTest, AddsCommunitiesTrapDestinationAndManager) {
  EXPECT_EQ((Codes{kReadOnlyCommunityAdded, kReadWriteCommunityAdded, kTrapDestinationAdded, kPermittedManagerSet}),
            repair("public ro", "cms1,cms2", 3));
  const std::vector<std::string> communities = valuesOf(kValidCommunitiesKey);
  ASSERT_EQ(3u, communities.size());
  EXPECT_EQ("public=#4", communities[0]);
  EXPECT_EQ("public ro=#4", communities[1]);
  // The name is a new GUID on each run, so only its form can be checked; #8 is the read-write
  // right.
  EXPECT_TRUE(std::regex_match(communities[2], std::regex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}=#8")))
      << communities[2];
  EXPECT_EQ((std::vector<std::string>{"1=cms1"}), valuesOf(trapCommunityKey("public ro")));
  EXPECT_EQ((std::vector<std::string>{"1=localhost", "2=cms1"}), valuesOf(kPermittedManagersKey));

  // A second run finds everything in place: one read-write community is enough, and a
  // manager found after the first value is reported again.
  EXPECT_EQ((Codes{kPermittedManagerSet}), repair("public ro", "cms1,cms2", 3));
  // The GUID name must be the same as before: a second read-write community would make the list
  // longer.
  EXPECT_EQ(communities, valuesOf(kValidCommunitiesKey));
}

TEST_F(SnmpRepairTest, WithoutSnmpServiceNothingIsTouched) {
  useRegistry("Windows Registry Editor Version 5.00\n");
  EXPECT_EQ((Codes{kSnmpNotInstalled}), repair("public", "cms1", 3));
  // The text is compared whole, so even a rewrite with other formatting would fail.
  EXPECT_EQ("Windows Registry Editor Version 5.00\n", testsupport::readFile(machine_.file("registry.reg")));
}

TEST_F(SnmpRepairTest, ACommunityWithOtherRightsStaysAsItIs) {
  addToRegistry(kParameters + "\\ValidCommunities]\n\"admin\"=dword:00000008\n");
  // admin holds 8, so it also counts as the read-write community and no random one is added. The
  // empty host list ends the repair before the trap and manager steps, in spite of mode 3.
  EXPECT_EQ((Codes{kCommunityHasOtherRights}), repair("admin", "", 3));
  EXPECT_EQ((std::vector<std::string>{"public=#4", "admin=#8"}), valuesOf(kValidCommunitiesKey));
}

TEST_F(SnmpRepairTest, ACommunityDifferingOnlyInLetterCaseIsNotWrittenOverIt) {
  addToRegistry(kParameters + "\\ValidCommunities]\n\"Admin\"=dword:00000008\n");
  // "Admin" is not the community asked for, yet a value named "admin" would replace it. Its right
  // 8 still spares the machine a random community, hence the single code.
  EXPECT_EQ((Codes{kReadOnlyCommunityNotAdded}), repair("admin", "", 3));
  EXPECT_EQ((std::vector<std::string>{"public=#4", "Admin=#8"}), valuesOf(kValidCommunitiesKey));
}

TEST_F(SnmpRepairTest, ACommunityThatIsNotUtf8IsAddedOnceAndKeepsTheFileUtf8) {
  const std::string community = decodeCommunity("x$ab");  // "x" and the byte 0xAB
  ASSERT_EQ("x\xab", community);
  RepairResults first;
  addCommunities(community, &first);
  EXPECT_EQ((Codes{kReadOnlyCommunityAdded, kReadWriteCommunityAdded}), first.codes());

  // The second run finds the community the first one wrote, in the registry's spelling: it
  // neither adds it again nor takes it for another that differs in letter case.
  RepairResults second;
  addCommunities(community, &second);
  EXPECT_EQ(Codes{}, second.codes());

  // The byte 0xAB alone is not valid UTF-8; written as it is, it would spoil the registry text.
  const std::string file = testsupport::readFile(machine_.file("registry.reg")).value_or("");
  EXPECT_TRUE(testsupport::isStrictUtf8(file)) << file;
  const std::vector<std::string> communities = valuesOf(kValidCommunitiesKey);
  // These are public, the community added and the GUID; a second copy in either spelling would
  // make four.
  EXPECT_EQ(3u, communities.size());
  EXPECT_EQ(1, std::count(communities.begin(), communities.end(), "x\xc2\xab=#4"));  // U+00AB in UTF-8
}

TEST_F(SnmpRepairTest, FailedWritesAreReported) {
  // FailingKeys lists the keys whose writes are to fail. Backslashes in a quoted name are escaped
  // once for the .reg text and once for C++, hence four. The trap community public is there so
  // that the destination write is tried in it, instead of in a new community.
  addToRegistry(
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\QvEmulation\\FailingKeys]\n"
      "\"HKEY_LOCAL_MACHINE\\\\SYSTEM\\\\CurrentControlSet\\\\Services\\\\SNMP\\\\Parameters\\\\ValidCommunities\"=dword:00000005\n"
      "\"HKEY_LOCAL_MACHINE\\\\SYSTEM\\\\CurrentControlSet\\\\Services\\\\SNMP\\\\Parameters\\\\PermittedManagers\"=dword:00000005\n" +
      kParameters + "\\TrapConfiguration\\public]\n" +
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\QvEmulation\\FailingKeys]\n"
      "\"HKEY_LOCAL_MACHINE\\\\SYSTEM\\\\CurrentControlSet\\\\Services\\\\SNMP\\\\Parameters\\\\TrapConfiguration\\\\public\"=dword:00000005\n");
  // One failed step does not stop the next, so a single run reports all four.
  EXPECT_EQ((Codes{kReadOnlyCommunityNotAdded, kReadWriteCommunityNotWritten, kTrapDestinationNotAdded,
                   kPermittedManagerNotAdded}),
            repair("other", "cms1", 3));
  EXPECT_EQ((std::vector<std::string>{"public=#4"}), valuesOf(kValidCommunitiesKey));
}

TEST_F(SnmpRepairTest, ARegistryThatCannotBeReadFailsEveryChangeAsked) {
  // Not a missing SNMP service (0x4009): its settings are there, or may be, and none of the
  // changes asked for can be made.
  useRegistry("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SYSTEM\n");
  // The section header lacks its bracket, so opening Parameters fails with something other than
  // "not found". repairSnmp then records the codes itself, without running a step.
  EXPECT_EQ((Codes{kReadOnlyCommunityNotAdded, kReadWriteCommunityNotWritten, kTrapDestinationNotAdded,
                   kPermittedManagerNotAdded}),
            repair("other", "cms1", 3));
  // Mode 0 asks for no host change, so cms1 adds no code; the community codes do not depend on the
  // mode.
  EXPECT_EQ((Codes{kReadOnlyCommunityNotAdded, kReadWriteCommunityNotWritten}), repair("other", "cms1", 0));
}

TEST_F(SnmpRepairTest, ATrapCommunityThatCannotBeMadeIsReported) {
  // No trap community yet, and none can be made: the machine would send its traps nowhere.
  addToRegistry(
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\QvEmulation\\FailingKeys]\n"
      "\"HKEY_LOCAL_MACHINE\\\\SYSTEM\\\\CurrentControlSet\\\\Services\\\\SNMP\\\\Parameters\\\\TrapConfiguration\"="
      "dword:00000070\n");
  // The failed trap step leaves the host list as it was, so cms1 still becomes a manager.
  EXPECT_EQ((Codes{kReadOnlyCommunityAdded, kReadWriteCommunityAdded, kTrapDestinationNotAdded, kPermittedManagerSet}),
            repair("other", "cms1", 3));
  EXPECT_EQ((std::vector<std::string>{"(no key)"}), valuesOf(trapCommunityKey("other")));
}

TEST_F(SnmpRepairTest, OnlyHostsThatResolveAreKept) {
  struct Case {
    const char* hosts;
    const char* kept;
  };
  // For ",cms1,,unknown,CMS2," empty parts are skipped and unknown is dropped, which collects
  // "cms1,CMS2,"; the last comma is then removed. Hosts keep the spelling and form of the input,
  // so an address stays an address.
  const Case cases[] = {
      {"cms1,192.0.2.7", "cms1"},  // an address without a reverse name
      {"10.1.2.4,cms1", "10.1.2.4,cms1"},
      {",cms1,,unknown,CMS2,", "cms1,CMS2"},
      {"unknown,192.0.2.7", ""},
      {" cms1", ""},  // not a letter first: read as an address
  };
  for (const Case& c : cases) EXPECT_EQ(c.kept, resolvableHosts(c.hosts)) << c.hosts;
  // The list is not empty until it is filtered, so this is reported, unlike an input without
  // hosts; the manager step is not reached.
  EXPECT_EQ((Codes{kTrapDestinationNotAdded}), repair("", "unknown,192.0.2.7", 3));
}

TEST_F(SnmpRepairTest, TrapDestinationsGoIntoTheFirstTrapCommunity) {
  addToRegistry(kParameters + "\\TrapConfiguration\\public]\n\"1\"=\"nms1\"\n\"2\"=\"nms2\"\n" + kParameters +
                "\\TrapConfiguration\\second]\n\"1\"=\"nms3\"\n");
  EXPECT_EQ((Codes{kReadOnlyCommunityAdded, kReadWriteCommunityAdded, kTrapDestinationAdded}),
            repair("mine", "cms2,cms1", 1));
  // public is listed first and holds two values, so cms2, the first host of the input, gets number
  // 3.
  EXPECT_EQ((std::vector<std::string>{"1=nms1", "2=nms2", "3=cms2"}), valuesOf(trapCommunityKey("public")));
  // The input's community becomes a valid community, but not a trap community while another
  // exists.
  EXPECT_EQ((std::vector<std::string>{"(no key)"}), valuesOf(trapCommunityKey("mine")));
}

TEST_F(SnmpRepairTest, ANewNumberNeverOverwritesAValue) {
  addToRegistry(kParameters + "\\TrapConfiguration\\public]\n\"1\"=\"nms1\"\n\"3\"=\"nms3\"\n" + kParameters +
                "\\PermittedManagers]\n\"3\"=\"nms3\"\n");
  // Both keys hold two values, numbered 1 and 3. Counting gives 3 as the next number, which is
  // taken, so cms1 goes into 4.
  EXPECT_EQ((Codes{kTrapDestinationAdded, kPermittedManagerSet}), repair("", "cms1", 3));
  EXPECT_EQ((std::vector<std::string>{"1=nms1", "3=nms3", "4=cms1"}), valuesOf(trapCommunityKey("public")));
  EXPECT_EQ((std::vector<std::string>{"1=localhost", "3=nms3", "4=cms1"}), valuesOf(kPermittedManagersKey));
}

TEST_F(SnmpRepairTest, WithoutTrapCommunityOneNamedForTheInputsOrFixagentIsMade) {
  // With no community in the input the default name is used, and the new key starts at number 1.
  EXPECT_EQ((Codes{kTrapDestinationAdded}), repair("", "cms1", 1));
  EXPECT_EQ((std::vector<std::string>{"1=cms1"}), valuesOf(trapCommunityKey("fixagent")));
}

TEST_F(SnmpRepairTest, AHostAlreadyATrapDestinationBecomesTheManager) {
  addToRegistry(kParameters + "\\TrapConfiguration\\public]\n\"1\"=\"nms1\"\n" + kParameters +
                "\\TrapConfiguration\\second]\n\"1\"=\"CMS2\"\n");
  // The search passes public and finds CMS2 in second, so no trap code is recorded and the list
  // shrinks to that host. The manager is written as "cms2" because the match returns the input's
  // spelling, not the registry's.
  EXPECT_EQ((Codes{kPermittedManagerSet}), repair("", "cms1,cms2", 3));
  EXPECT_EQ((std::vector<std::string>{"1=nms1"}), valuesOf(trapCommunityKey("public")));
  EXPECT_EQ((std::vector<std::string>{"1=localhost", "2=cms2"}), valuesOf(kPermittedManagersKey));
}

TEST_F(SnmpRepairTest, PermittedManagers) {
  struct Case {
    const char* managers;  // value lines of PermittedManagers
    Codes codes;
    std::vector<std::string> after;
  };
  // A match on the first value records nothing, a match further on records the code without a
  // write, and a host not found after one value is written as number 2.
  const Case cases[] = {
      {"", {}, {}},  // an empty list lets every host in and stays empty
      {"\"1\"=\"CMS1\"\n", {}, {"1=CMS1"}},
      {"\"1\"=\"nms1\"\n\"2\"=\"cms1\"\n", {kPermittedManagerSet}, {"1=nms1", "2=cms1"}},
      {"\"1\"=\"nms1\"\n", {kPermittedManagerSet}, {"1=nms1", "2=cms1"}},
  };
  for (const Case& c : cases) {
    // The step is called directly, so its own key is enough and Parameters needs no other content.
    // The registry is replaced in each round, which keeps the cases apart.
    useRegistry("Windows Registry Editor Version 5.00\n\n" + kParameters + "\\PermittedManagers]\n" + c.managers);
    RepairResults results;
    addPermittedManager("cms1", &results);
    EXPECT_EQ(c.codes, results.codes()) << c.managers;
    EXPECT_EQ(c.after, valuesOf(kPermittedManagersKey)) << c.managers;
  }
}

TEST_F(SnmpRepairTest, ReadOnlyModeAddsNoTrapDestination) {
  EXPECT_EQ((Codes{kPermittedManagerSet}), repair("", "cms1", 2));
  // The default trap community would be made here if the trap step ran, so its absence shows the
  // step was skipped.
  EXPECT_EQ((std::vector<std::string>{"(no key)"}), valuesOf(trapCommunityKey("fixagent")));
}

}  // namespace
}  // namespace fixagent
