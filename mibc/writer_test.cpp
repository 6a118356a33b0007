// The compiled output: exact bytes of regenerated modules, named types and import chains.
#include "mibc/writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/temporary_file.h"

namespace mibc {
namespace {

// Runs write against a temporary stream and returns everything it wrote.
std::string capture(const std::function<void(std::FILE*)>& write) {
  // The EXPECT records a failed open without leaving the function, so the early return is what
  // keeps a null stream from reaching write. The callback is then not run at all and the caller
  // compares against an empty text.
  std::FILE* file = platform::openTemporaryFile();
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return {};
  write(file);
  // A stream opened for update must be flushed or repositioned between writing and reading. The
  // rewind also brings the position back to the first byte, so the loop below sees the whole
  // output.
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[512];
  // Appending by count rather than as a C string keeps any zero byte in the text, and a last chunk
  // shorter than 512 bytes is taken at its real length. The loop ends on the first read that gives
  // nothing.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// The base of the record builders below. Kind 0 is a valid argument: it makes a record that the
// main pass does not write but that import chains do. The line matters where a test expects a
// duplicate message, which quotes it; elsewhere 1 will do.
MibObject node(int kind, const std::string& name, const std::string& parent, int subid, int line = 1) {
  MibObject record(kind);
  record.name = name;
  record.parent = parent;
  record.subid = subid;
  record.line = line;
  return record;
}

MibObject oid(const std::string& name, const std::string& parent, int subid, int line = 1) {
  return node(OBJECT_IDENTIFIER, name, parent, subid, line);
}

// A read-only mandatory OBJECT-TYPE of the given syntax kind.
MibObject objectType(const std::string& name, const std::string& parent, int subid, int syntaxKind = INTEGER) {
  // These fields are what an object block needs to come out without "(null)" in it, for a kind
  // that has its own keyword. A LABEL or OF object takes its SYNTAX from syntaxText, which stays
  // unset here, so tests that compare the SYNTAX of such an object set it themselves.
  MibObject record = node(OBJECT_TYPE, name, parent, subid);
  record.syntaxKind = syntaxKind;
  record.access = kAccessReadOnly;
  record.status = MANDATORY;
  record.description = "d";
  return record;
}

// The definitions keep the order given, and the order counts: the writer walks them from the front
// and pulls a parent forward only when a child needs it.
MibModule module(const std::string& name, std::vector<MibObject> definitions) {
  MibModule result;
  result.name = name;
  result.definitions = std::move(definitions);
  return result;
}

// A module with its own definitions and the names it imports, each with its source.
MibModule importing(const std::string& name, std::vector<MibObject> definitions,
                    std::map<std::string, std::string> importedFrom) {
  // importedFrom maps a symbol to the name of the module in its FROM clause. It has an effect only
  // on a Writer with a lookup, which turns that name into a module.
  MibModule result = module(name, std::move(definitions));
  result.importedFrom = std::move(importedFrom);
  return result;
}

// A lookup over modules in memory that counts what it is asked for.
struct FakeLibrary {
  // Keyed by module name, which must equal the name used in importedFrom. The lookup hands out
  // pointers to these values; a std::map keeps them valid while other modules are added, but not
  // once their own entry is erased.
  std::map<std::string, MibModule> modules;
  std::vector<std::string> asked;
  ModuleLookup lookup() {
    // The function captures this, so the library has to outlive the Writer that holds the lookup
    // and must not be moved meanwhile.
    return [this](const std::string& name) -> const MibModule* {
      // Recorded before the search, so a request for an absent module counts too. A test can thus
      // show that a module was not consulted at all, and not merely that it gave nothing.
      asked.push_back(name);
      const auto found = modules.find(name);
      return found == modules.end() ? nullptr : &found->second;
    };
  }
};

// Writes modules with a fresh Writer (console to its own stream) and returns the output.
struct Regeneration {
  // Starts false so that a run whose temporary stream could not be opened, and whose callback was
  // therefore skipped, does not pass for a success.
  bool ok = false;
  std::string out;
  std::string console;
};

// Each call has its own Writer, so names written in one call are not duplicates in the next; tests
// of the run-wide memory build a Writer themselves. An empty lookup leaves the writer with the
// modules' own records, and types may be null when there is no table to write.
Regeneration regenerate(const std::vector<MibModule>& modules, TypeTable* types = nullptr, ModuleLookup lookup = {}) {
  Regeneration result;
  // The captures are nested because the Writer takes its console at construction and must stay
  // alive while the output is written. The inner text is stored in result.out from inside the
  // outer callback; the outer return value is the console text.
  result.console = capture([&](std::FILE* console) {
    Writer writer(console);
    writer.setModuleLookup(std::move(lookup));
    result.out = capture([&](std::FILE* out) { result.ok = writer.writeModules(modules, types, out); });
  });
  return result;
}

// The names that head the written definitions, in output order.
std::vector<std::string> headNames(const std::string& text) {
  std::vector<std::string> names;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The three heading forms. The search for the assignment form includes "::=", so a "SYNTAX
    // OBJECT IDENTIFIER" line inside an object block is not taken for a definition.
    const bool isHead = line.find(" OBJECT IDENTIFIER ::=") != std::string::npos ||
                        line.ends_with(" OBJECT-TYPE") || line.ends_with(" TRAP-TYPE");
    // Clause lines start with a tab and headings do not. Reading line[0] needs no length check
    // because a line that passed isHead is not empty. The name ends at the first space: "ifEntry
    // OBJECT-TYPE" gives "ifEntry".
    if (isHead && line[0] != '\t') names.push_back(line.substr(0, line.find(' ')));
  }
  return names;
}

using Names = std::vector<std::string>;

// With two entries named B, the result must be the address of the INTEGER one at index 1, not the
// GAUGE at index 2. The result points into the table passed in, so it is good only as long as that
// table is neither changed nor destroyed; the call on a temporary table is fine because it yields
// null.
TEST(FindTypeTest, FindsFirstOfNameOrNothing) {
  TypeTable table(3);
  table[0].name = "A";
  table[1].name = "B";
  table[1].syntaxKind = INTEGER;
  table[2].name = "B";
  table[2].syntaxKind = GAUGE;
  EXPECT_EQ(findType(table, "B"), &table[1]);
  EXPECT_EQ(findType(table, "C"), nullptr);
  EXPECT_EQ(findType({}, "A"), nullptr);
}

TEST(WriteModulesTest, DemoModuleRegeneratesTypesObjectsAndEnd) {
  TypeTable types(1);
  types[0].name = "DemoState";
  types[0].syntaxKind = INTEGER;
  types[0].enumerations = {{1, "up"}, {2, "down"}};

  // The type assignment as a record among the definitions, beside its entry in the type table. The
  // text "DemoState ::=" comes from the table; the LABEL record adds nothing to the module, so the
  // type appears once.
  MibObject type(LABEL);
  type.name = "DemoState";
  type.syntaxKind = INTEGER;
  type.enumerations = types[0].enumerations;
  MibObject state = objectType("demoState", "demo", 1);
  state.syntaxText = "DemoState";  // resolved through the named type, so its numbers are inlined
  state.enumerations = types[0].enumerations;
  state.description = "State.";

  // The order of the output is types, then nodes, then END. The object's kind is INTEGER, so its
  // SYNTAX is spelled from the kind and the enumerations and the name in syntaxText is passed
  // over. The table given by pointer comes back empty.
  const Regeneration result =
      regenerate({module("DEMO-MIB", {oid("demo", "enterprises", 99999), type, state})}, &types);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.out,
            "\nDemoState ::=\n\tINTEGER {\n\tup(1),\n\tdown(2)\n\t}\n"
            "\ndemo OBJECT IDENTIFIER ::= { enterprises 99999 }\n"
            "\ndemoState OBJECT-TYPE\n"
            "\tSYNTAX INTEGER {\n\tup(1),\n\tdown(2)\n\t}\n"
            "\tACCESS read-only\n"
            "\tSTATUS mandatory\n"
            "\tDESCRIPTION \"State.\"\n"
            "\t::= { demo 1 }\n\n"
            "\nEND\n\n");
  EXPECT_EQ(result.console, "");
  EXPECT_TRUE(types.empty());
}

// The table is written before A-MIB and emptied there, so nothing of it is left for B-MIB. The
// module names do not show in the output; lastModuleName is the way to learn which module came
// last.
TEST(WriteModulesTest, TypesComeBeforeTheFirstModuleOnlyAndLastModuleIsRemembered) {
  TypeTable types(1);
  types[0].name = "T";
  types[0].syntaxKind = GAUGE;
  Writer writer(stdout);
  EXPECT_EQ(writer.lastModuleName(), "");
  const std::string out = capture([&](std::FILE* file) {
    EXPECT_TRUE(writer.writeModules({module("A-MIB", {oid("a", "iso", 1)}), module("B-MIB", {oid("b", "iso", 2)})},
                                    &types, file));
  });
  EXPECT_EQ(out,
            "\nT ::=\n\tGauge\n"
            "\na OBJECT IDENTIFIER ::= { iso 1 }\n\nEND\n\n"
            "\nb OBJECT IDENTIFIER ::= { iso 2 }\n\nEND\n\n");
  EXPECT_EQ(writer.lastModuleName(), "B-MIB");
}

// Traced: ifEntry is the first record to be written, and it pulls ifTable, which pulls interfaces;
// mib-2 is not defined here, so the climb stops. The others follow in definition order, with
// interfaces and ifTable already placed. The type assignment and the compliance statement give no
// heading, and t1, second in the input, goes last because traps wait for the nodes.
TEST(WriteModulesTest, ParentsComeFirstAndTrapsAfterNodes) {
  MibObject trapNode = node(0, "ent_node", "ent", 0);  // kind 0: never written
  MibObject trap = node(TRAP_TYPE, "t1", "ent_node", 1);
  trap.enterprise = "ent";
  MibObject typeAssignment(LABEL);
  typeAssignment.name = "IfEntry";
  const Regeneration result = regenerate({module(
      "IF-MIB", {trapNode, trap, objectType("ifEntry", "ifTable", 1, LABEL), objectType("ifTable", "interfaces", 2, OF),
                 typeAssignment, node(MODULE_COMPLIANCE, "compl", "conf", 1), oid("interfaces", "mib-2", 2),
                 node(OBJECT_GROUP, "grp", "interfaces", 9), node(MODULE_IDENTITY, "ifMIB", "mib-2", 31),
                 objectType("ifNumber", "interfaces", 1)})});
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(headNames(result.out), (Names{"interfaces", "ifTable", "ifEntry", "grp", "ifMIB", "ifNumber", "t1"}));
}

// Here z climbs to the first x, below iso, giving x, z. The walk then reaches the second x, which
// pulls y before itself, giving y, x. The second x has to be an OBJECT-TYPE: a repeated object
// identifier of that name would end the run as a duplicate.
TEST(WriteModulesTest, ParentIsFirstRecordOfThatName) {
  // The second x is placed after its own parent y, but the first x is the parent of z.
  const Regeneration result = regenerate(
      {module("M", {objectType("z", "x", 1), oid("x", "iso", 1), objectType("x", "y", 2), oid("y", "iso", 3)})});
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(headNames(result.out), (Names{"x", "z", "y", "x"}));
}

// The climb must stop at a record already on its own path. From c it goes to a, then b, whose
// parent a has been visited, so b is written first, then a and c. Record d finds b in place. A
// node that is its own parent is still written, with itself as the parent name.
TEST(WriteModulesTest, ParentCyclesArePlacedOnceAndEnd) {
  const Regeneration result = regenerate({module(
      "M", {oid("self", "self", 1), objectType("c", "a", 1), oid("a", "b", 2), oid("b", "a", 3), oid("d", "b", 4)})});
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(headNames(result.out), (Names{"self", "b", "a", "c", "d"}));
  EXPECT_NE(result.out.find("\nself OBJECT IDENTIFIER ::= { self 1 }\n"), std::string::npos);
}

// Pins the exact layout. Each annotation gets a blank line before it and a "--" prefix, and
// DESCRIPTION has no leading tab here although it has one in object blocks. Without varbinds the
// VARIABLES line is left out, while a missing description is written as "(null)". The trap number
// is the record's subid, 7 for the second trap.
TEST(WriteModulesTest, TrapBlockWritesEveryClause) {
  MibObject coldStart = node(TRAP_TYPE, "coldStart", "snmpTraps", 1);
  coldStart.enterprise = "snmp";
  coldStart.varbinds = {"sysUpTime", "ifIndex"};
  coldStart.annotations = {"#TYPE Cold", "#SUMMARY Restarted"};
  coldStart.description = "Restart.";
  MibObject bare = node(TRAP_TYPE, "bare", "snmpTraps", 7);
  bare.enterprise = "snmp";
  const Regeneration result = regenerate({module("M", {coldStart, bare})});
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.out,
            "\ncoldStart TRAP-TYPE\n"
            "\tENTERPRISE snmp\n"
            "\tVARIABLES { sysUpTime, ifIndex }\n"
            "\n\t--#TYPE Cold\n"
            "\n\t--#SUMMARY Restarted\n"
            "DESCRIPTION \"Restart.\"\n"
            "\t::= 1\n\n"
            "\nbare TRAP-TYPE\n"
            "\tENTERPRISE snmp\n"
            "DESCRIPTION \"(null)\"\n"
            "\t::= 7\n\n"
            "\nEND\n\n");
}

// An SMIv1 trap names an enterprise where a notification has a parent. For demoTraps ::= { demo 0
// } the enterprise is demo; with subid 5 it is demoTraps itself. The kind 0 case matters because
// such a record, though present and with subid 0, is not among the written definitions and so does
// not lead to demo.
TEST(WriteModulesTest, NotificationBecomesTrapWithEnterpriseOfItsParent) {
  struct Case {
    const char* label;
    std::vector<MibObject> parents;  // defined after the notification, to show the whole order is used
    const char* enterprise;
  };
  const Case cases[] = {
      {"parent with subid 0 gives its own parent", {oid("demoTraps", "demo", 0)}, "demo"},
      {"parent with another subid names itself", {oid("demoTraps", "demo", 5)}, "demoTraps"},
      {"parent not defined here", {}, "demoTraps"},
      {"parent only as a kind 0 record is not written", {node(0, "demoTraps", "demo", 0)}, "demoTraps"},
      {"first record of the name decides", {oid("demoTraps", "demo", 0), objectType("demoTraps", "x", 3)}, "demo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MibObject notification = node(NOTIFICATION_TYPE, "linkUpNotif", "demoTraps", 1);
    notification.varbinds = {"ifIndex"};
    notification.description = "Up.";
    // The notification is placed ahead of its parent on purpose. Code that looked only at what had
    // been written so far in input order would miss the parent and name demoTraps in the first
    // case.
    std::vector<MibObject> definitions{notification};
    definitions.insert(definitions.end(), c.parents.begin(), c.parents.end());
    const Regeneration result = regenerate({module("M", definitions)});
    ASSERT_TRUE(result.ok);
    // The parents' own blocks come earlier in the output, so just the end of the text is compared.
    // The END line is part of it, which shows that the trap is the last thing in its module.
    const std::string block = std::string("\nlinkUpNotif TRAP-TYPE\n\tENTERPRISE ") + c.enterprise +
                              "\n\tVARIABLES { ifIndex }\nDESCRIPTION \"Up.\"\n\t::= 1\n\n\nEND\n\n";
    EXPECT_TRUE(result.out.ends_with(block)) << result.out;
  }
}

TEST(WriteModulesTest, NotificationUnderAnImportedNodeTakesItsEnterpriseFromThere) {
  // As a manager receives the notification in an SMIv1 trap: under a 0 node, the node above
  // that one is the enterprise; the number is the notification's own subid either way.
  struct Case {
    const char* label;
    std::vector<MibModule> imported;  // FOO-MIB first
    const char* enterprise;
  };
  // In the third case FOO-MIB passes the name on to BAR-MIB, where it is a kind 0 record. Unlike a
  // kind 0 record in the module being written, an imported one does count, and its parent
  // barPrefix becomes the enterprise. When no definition is found, by a failed lookup or a module
  // lacking the name, the parent's own name is used.
  const Case cases[] = {
      {"imported 0 node gives its parent",
       {module("FOO-MIB", {oid("fooPrefix", "enterprises", 9), oid("fooTraps", "fooPrefix", 0)})},
       "fooPrefix"},
      {"imported node with another subid names itself", {module("FOO-MIB", {oid("fooTraps", "fooPrefix", 5)})},
       "fooTraps"},
      {"imported further on", {importing("FOO-MIB", {}, {{"fooTraps", "BAR-MIB"}}),
                               module("BAR-MIB", {node(0, "fooTraps", "barPrefix", 0)})},
       "barPrefix"},
      {"module that cannot be read", {}, "fooTraps"},
      {"module that does not define it", {module("FOO-MIB", {oid("other", "fooPrefix", 0)})}, "fooTraps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeLibrary library;
    // Filed under its own name, as the lookup searches by that. An empty list leaves the library
    // empty, so the request for FOO-MIB returns null.
    for (const MibModule& imported : c.imported) library.modules[imported.name] = imported;
    MibObject notification = node(NOTIFICATION_TYPE, "fooAlarm", "fooTraps", 7);
    const Regeneration result =
        regenerate({importing("M", {notification}, {{"fooTraps", "FOO-MIB"}})}, nullptr, library.lookup());
    ASSERT_TRUE(result.ok);
    // The whole output is compared, not a part, so the test also fails if a node found through the
    // lookup were written among the main module's definitions.
    EXPECT_EQ(std::string("\nfooAlarm TRAP-TYPE\n\tENTERPRISE ") + c.enterprise +
                  "\nDESCRIPTION \"(null)\"\n\t::= 7\n\n\nEND\n\n",
              result.out);
  }
}

// A numbered node hangs below a node of the module (written among its definitions) or below
// an imported or fixed one (kept for writeDeferredNodes, after the chains); either way once,
// and a named node on the way that the module defines itself not at all.
TEST(WriteModulesTest, NumberedNodesAreWrittenOnceWhereTheirParentIsDefined) {
  std::string console;
  std::string intermediate;
  std::string imports;
  // One Writer has to serve all three steps: the nodes put aside by writeModules are kept in it,
  // and so are the names the chains write, which decide what writeDeferredNodes leaves out.
  console = capture([&](std::FILE* consoleStream) {
    Writer writer(consoleStream);
    const std::vector<MibModule> modules = {
        module("A", {oid("demo", "enterprises", 99), node(kNumberedNode, "demo", "enterprises", 99),
                     node(kNumberedNode, "demo_0", "demo", 0),
                     node(NOTIFICATION_TYPE, "n1", "demo_0", 1), node(kNumberedNode, "mib-2_9", "mib-2", 9),
                     node(kNumberedNode, "mib-2_9_1", "mib-2_9", 1), oid("deep", "mib-2_9_1", 4)}),
        module("B", {node(kNumberedNode, "demo_0", "demo", 0), node(NOTIFICATION_TYPE, "n2", "demo_0", 2),
                     node(kNumberedNode, "mib-2_9", "mib-2", 9), oid("other", "mib-2_9", 5)}),
    };
    // The node mib-2_9 hangs below the fixed mib-2, so both modules put it aside, and mib-2_9_1
    // follows since its parent was put aside. The named nodes deep and other are still written
    // here, ahead of the nodes they refer to. Both notifications sit under demo_0, whose subid 0
    // makes demo their enterprise.
    intermediate = capture([&](std::FILE* out) { EXPECT_TRUE(writer.writeModules(modules, nullptr, out)); });
    // The chains go first because they define mib-2, which the nodes put aside need. This chain
    // also writes mib-2_9, so writeDeferredNodes passes over it and goes on with mib-2_9_1.
    imports = capture([&](std::FILE* out) {
      writer.writeImportChains({module("C", {node(kNumberedNode, "mib-2_9", "mib-2", 9)})},
                               ImportEntry{"C", {"mib-2_9"}}, out);
      writer.writeDeferredNodes(out);
    });
  });
  EXPECT_EQ("", console);
  EXPECT_EQ(
      "\ndemo OBJECT IDENTIFIER ::= { enterprises 99 }\n"
      "\ndemo_0 OBJECT IDENTIFIER ::= { demo 0 }\n"
      "\ndeep OBJECT IDENTIFIER ::= { mib-2_9_1 4 }\n"
      "\nn1 TRAP-TYPE\n\tENTERPRISE demo\nDESCRIPTION \"(null)\"\n\t::= 1\n\n"
      "\nEND\n\n"
      // B registers below demo, which it does not define: its demo_0 waits for the chains.
      "\nother OBJECT IDENTIFIER ::= { mib-2_9 5 }\n"
      "\nn2 TRAP-TYPE\n\tENTERPRISE demo\nDESCRIPTION \"(null)\"\n\t::= 2\n\n"
      "\nEND\n\n",
      intermediate);
  EXPECT_EQ(
      "\nmib-2 OBJECT IDENTIFIER ::= { mgmt 1 }"
      "\nmib-2_9 OBJECT IDENTIFIER ::= { mib-2 9 }"
      "\nmib-2_9_1 OBJECT IDENTIFIER ::= { mib-2_9 1 }"
      "\ndemo_0 OBJECT IDENTIFIER ::= { demo 0 }",
      imports);
}

TEST(WriteModulesTest, DuplicateNodesAndTrapsFailWithConsoleText) {
  struct Case {
    const char* label;
    std::vector<MibModule> modules;
    const char* console;
    // How many modules were complete before the duplicate. It is 1 where the clash is in the
    // second module, whose predecessor already has its END, and 0 where it is in the first.
    std::size_t finishedModules;
  };
  MibObject trap = node(TRAP_TYPE, "t", "n", 2, 12);
  MibObject notification = node(NOTIFICATION_TYPE, "t", "n", 3, 14);
  const Case cases[] = {
      {"node in two modules",
       {module("A", {oid("foo", "iso", 1, 3)}), module("B", {oid("foo", "iso", 1, 7)})},
       "\nDuplicate object foo on line 7", 1},
      {"identity after node", {module("A", {oid("foo", "iso", 1, 3), node(OBJECT_IDENTITY, "foo", "iso", 2, 9)})},
       "\nDuplicate object foo on line 9", 0},
      {"trap then notification", {module("A", {trap, notification})}, "\nDuplicate trap object t on line 14", 0},
      {"trap named like a node", {module("A", {oid("t", "iso", 1, 3), trap})},
       "\nDuplicate trap object t on line 12", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Regeneration result = regenerate(c.modules);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.console, c.console);
    // The regeneration stops at the duplicate: its module gets no END.
    std::size_t ends = 0;
    // Moving at one past each match makes the next search start beyond it; without the step the
    // same END would be found for ever.
    for (std::size_t at = 0; (at = result.out.find("\nEND\n\n", at)) != std::string::npos; ++at) ++ends;
    EXPECT_EQ(ends, c.finishedModules);
  }
}

// Object types and groups are outside the duplicate check, in one module and across modules, and a
// repeat is written again in full. The module identity g comes after two groups of that name and
// still passes, so a group does not reserve its name against other kinds either.
TEST(WriteModulesTest, ObjectTypesAndGroupsMayRepeat) {
  const Regeneration result = regenerate({module("A", {objectType("foo", "iso", 1), node(OBJECT_GROUP, "g", "iso", 3)}),
                                          module("B", {objectType("foo", "iso", 1), node(OBJECT_GROUP, "g", "iso", 3),
                                                       node(MODULE_IDENTITY, "g", "iso", 3)})});
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.console, "");
  EXPECT_EQ(headNames(result.out), (Names{"foo", "g", "foo", "g", "g"}));
}

// The SYNTAX text of one object block: from after "\tSYNTAX " up to the ACCESS line.
std::string objectSyntaxText(const MibObject& object) {
  const Regeneration result = regenerate({module("M", {object})});
  const std::size_t start = result.out.find("\tSYNTAX ");
  const std::size_t end = result.out.find("\tACCESS ");
  // A marker text makes a missing clause show up as a readable mismatch in the calling test
  // instead of a substr call with a position that was not found.
  if (start == std::string::npos || end == std::string::npos) return "<no SYNTAX>";
  // The 8 is the length of "\tSYNTAX ": one tab, six letters and a space. The line break before
  // ACCESS stays in the result, which is why the expected texts end with one.
  return result.out.substr(start + 8, end - start - 8);
}

// The text a named type is written with, after its "\n<name> ::=\n\t".
std::string typeSyntaxText(const TypeDefinition& type) {
  TypeTable table{type};
  // A new Writer for each call is necessary: a Writer writes a type name once, and the callers use
  // the name T again and again, so a shared one would give nothing after the first.
  Writer writer(stdout);
  const std::string out = capture([&](std::FILE* file) { writer.writeTypes(&table, file); });
  const std::string head = "\n" + type.name + " ::=\n\t";
  if (!out.starts_with(head)) return "<no head>";
  return out.substr(head.size());
}

// One input with its two expected spellings. They are separate because object blocks and named
// types do not spell each kind alike: UNSIGNED32 gives INTEGER in an object and OCTET STRING in a
// named type.
struct SyntaxCase {
  int kind;
  std::vector<NamedNumber> enumerations;
  std::optional<std::string> syntaxText;
  std::optional<std::string> restriction;
  const char* objectText;
  const char* typeText;  // nullptr: the kind never makes a named type
};

TEST(SyntaxTextTest, EachKindInObjectBlocksAndNamedTypes) {
  const std::vector<NamedNumber> numbers{{1, "a"}, {-2, "b"}, {7, "c"}};
  const char* numbered = " {\n\ta(1),\n\tb(-2),\n\tc(7)\n\t}\n";
  // The table below stores plain pointers into these two strings, so they need names and must live
  // until the loop has ended; a temporary would leave the pointers dangling.
  const std::string integerNumbered = std::string("INTEGER") + numbered;
  const std::string octetNumbered = std::string("OCTET STRING") + numbered;
  const std::optional<std::string> none;
  const std::optional<std::string> size = "(SIZE(0..255))";
  // Enumerations win over a restriction: INTEGER with both shows just the numbers. Some kinds drop
  // a restriction, such as IpAddress and Gauge, while strings and addresses like PhysAddress
  // append it after a space. LABEL, OF and NULL_TYPE objects repeat syntaxText, with "(null)" when
  // it is absent, whereas INTEGER ignores the text "Integer32". BITS becomes OCTET STRING and
  // keeps its numbers.
  const SyntaxCase cases[] = {
      {LABEL, {}, "IfEntry", none, "IfEntry\n", nullptr},
      {LABEL, {}, none, none, "(null)\n", nullptr},
      {OBJECT_IDENTIFIER, {}, none, size, "OBJECT IDENTIFIER\n", "OBJECT IDENTIFIER\n"},
      {OCTET_STRING, {}, none, size, "OCTET STRING (SIZE(0..255))\n", "OCTET STRING (SIZE(0..255))\n"},
      {OCTET_STRING, {}, none, none, "OCTET STRING\n", "OCTET STRING\n"},
      {INTEGER, numbers, none, "(1..7)", integerNumbered.c_str(), integerNumbered.c_str()},
      {INTEGER, {}, none, "(1..7)", "INTEGER (1..7)\n", "INTEGER (1..7)\n"},
      {INTEGER, {}, "Integer32", none, "INTEGER\n", "INTEGER\n"},
      {UNSIGNED32, {}, none, "(0..9)", "INTEGER (0..9)\n", "OCTET STRING\n"},
      {UNSIGNED32, numbers, none, none, integerNumbered.c_str(), "OCTET STRING\n"},
      {NETWORK_ADDRESS, {}, none, none, "NetworkAddress\n", "NetworkAddress\n"},
      {IP_ADDRESS, {}, none, size, "IpAddress\n", "IpAddress\n"},
      {COUNTER, {}, none, none, "Counter\n", "Counter\n"},
      {COUNTER64, {}, none, none, "Counter\n", "OCTET STRING\n"},
      {GAUGE, {}, none, "(0..5)", "Gauge\n", "Gauge\n"},
      {TIME_TICKS, {}, none, none, "TimeTicks\n", "TimeTicks\n"},
      {OPAQUE, {}, none, none, "Opaque\n", "OCTET STRING\n"},
      {NULL_TYPE, {}, none, none, "(null)\n", "OCTET STRING\n"},
      {NULL_TYPE, {}, "NULL", none, "NULL\n", "OCTET STRING\n"},
      {OF, {}, "SEQUENCE OF IfEntry", none, "SEQUENCE OF IfEntry\n", "SEQUENCE OF IfEntry\n"},
      {DISPLAY_STRING, {}, none, size, "DisplayString (SIZE(0..255))\n", "DisplayString (SIZE(0..255))\n"},
      {DISPLAY_STRING, {}, none, none, "DisplayString\n", "DisplayString\n"},
      {PHYS_ADDRESS, {}, none, "(SIZE(6))", "PhysAddress (SIZE(6))\n", "PhysAddress (SIZE(6))\n"},
      {PHYS_ADDRESS, {}, none, none, "PhysAddress\n", "PhysAddress\n"},
      {BITS, numbers, none, none, octetNumbered.c_str(), octetNumbered.c_str()},
      {BITS, {}, none, "(SIZE(1))", "OCTET STRING (SIZE(1))\n", "OCTET STRING (SIZE(1))\n"},
      {BITS, {}, none, none, "OCTET STRING\n", "OCTET STRING\n"},
      {MAC_ADDRESS, {}, none, none, "MacAddress\n", "MacAddress\n"},
      {TRUTH_VALUE, {}, none, "(1..2)", "TruthValue (1..2)\n", "TruthValue (1..2)\n"},
      {ROW_STATUS, {}, none, none, "RowStatus\n", "RowStatus\n"},
      {TADDRESS, {}, none, size, "TAddress (SIZE(0..255))\n", "TAddress (SIZE(0..255))\n"},
  };
  for (const SyntaxCase& c : cases) {
    // Several rows share a kind, so the trace adds the syntax text, or "-" when there is none, to
    // narrow down which row failed.
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " text " << c.syntaxText.value_or("-"));
    MibObject object = objectType("o", "p", 1, c.kind);
    object.enumerations = c.enumerations;
    object.syntaxText = c.syntaxText;
    object.restriction = c.restriction;
    EXPECT_EQ(objectSyntaxText(object), c.objectText);
    if (c.typeText != nullptr) {
      EXPECT_EQ(typeSyntaxText({"T", c.kind, c.enumerations, c.syntaxText, c.restriction}), c.typeText);
    }
  }
}

// The array is indexed by distance from MAC_ADDRESS, so its order must match the run of kinds from
// MAC_ADDRESS to TADDRESS, 14 in all. A kind inserted between them needs its keyword at the same
// place; otherwise the later names shift, and with too few entries the loop reads past the array.
TEST(SyntaxTextTest, EveryKnownConventionIsSpelledAsItsKeyword) {
  const char* keywords[] = {"MacAddress",   "TruthValue",  "TestAndIncr", "AutonomousType", "InstancePointer",
                            "VariablePointer", "RowPointer", "RowStatus", "TimeStamp",      "TimeInterval",
                            "DateAndTime",  "StorageType", "TDomain",     "TAddress"};
  for (int kind = MAC_ADDRESS; kind <= TADDRESS; ++kind) {
    const std::string keyword = keywords[kind - MAC_ADDRESS];
    EXPECT_EQ(objectSyntaxText(objectType("o", "p", 1, kind)), keyword + "\n");
    // The restriction "(x)" has no meaning as a range or size. It shows that the text is copied as
    // it stands, without being parsed.
    EXPECT_EQ(typeSyntaxText({"T", kind, {}, std::nullopt, "(x)"}), keyword + " (x)\n");
  }
}

// Here the object's own syntax is a SEQUENCE, and its members stand inside the SYNTAX clause
// behind one tab. Members of an attached type are laid out differently, after the object block and
// behind two tabs.
TEST(SyntaxTextTest, SequenceSyntaxListsItsMembers) {
  MibObject object = objectType("o", "p", 1, SEQUENCE);
  object.sequenceMembers = {"ifIndex INTEGER", "ifDescr DisplayString"};
  EXPECT_EQ(objectSyntaxText(object), "SEQUENCE {\n\tifIndex INTEGER,\n\tifDescr DisplayString\n\t}\n");
}

// SMIv1 has fewer words than the records can hold. Read-create, accessible-for-notify and no
// access at all become read-only; deprecated and an unset status of 0 become optional. The other
// values keep their keyword.
TEST(ObjectBlockTest, AccessAndStatusMapToSmiV1) {
  const struct {
    std::int32_t access;
    int status;
    const char* lines;
  } cases[] = {
      {kAccessReadOnly, MANDATORY, "\tACCESS read-only\n\tSTATUS mandatory\n"},
      {kAccessReadWrite, OPTIONAL, "\tACCESS read-write\n\tSTATUS optional\n"},
      {kAccessWriteOnly, OBSOLETE, "\tACCESS write-only\n\tSTATUS obsolete\n"},
      {kAccessNotAccessible, DEPRECATED, "\tACCESS not-accessible\n\tSTATUS optional\n"},
      {kAccessReadCreate, MANDATORY, "\tACCESS read-only\n\tSTATUS mandatory\n"},
      {kAccessForNotify, 0, "\tACCESS read-only\n\tSTATUS optional\n"},
      {kAccessNone, MANDATORY, "\tACCESS read-only\n\tSTATUS mandatory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    MibObject object = objectType("o", "p", 1);
    object.access = c.access;
    object.status = c.status;
    const Regeneration result = regenerate({module("M", {object})});
    // The searched text runs from SYNTAX through DESCRIPTION without a gap, so it also proves that
    // no other line comes between these clauses.
    EXPECT_NE(result.out.find(std::string("\tSYNTAX INTEGER\n") + c.lines + "\tDESCRIPTION \"d\"\n"),
              std::string::npos)
        << result.out;
  }
}

// The full comparison shows what is left out as well as what is written: the units and the
// varbinds leave no trace in the block. The missing description becomes "(null)", and the attached
// type's members follow the block, separated by commas with none after the last.
TEST(ObjectBlockTest, RowWithIndexAndAttachedSequence) {
  MibObject row = objectType("ifEntry", "ifTable", 1, LABEL);
  row.syntaxText = "IfEntry";
  row.access = kAccessNotAccessible;
  row.description = std::nullopt;
  row.index = {"ifIndex", "ifType"};
  row.units = "u";
  row.varbinds = {"augmented"};
  row.attachedType = std::make_shared<MibObject>(LABEL);
  row.attachedType->name = "IfEntry";
  row.attachedType->sequenceMembers = {"ifIndex INTEGER", "ifType INTEGER", "ifDescr DisplayString"};
  const Regeneration result = regenerate({module("M", {row})});
  EXPECT_EQ(result.out,
            "\nifEntry OBJECT-TYPE\n"
            "\tSYNTAX IfEntry\n"
            "\tACCESS not-accessible\n"
            "\tSTATUS mandatory\n"
            "\tDESCRIPTION \"(null)\"\n"
            "\tINDEX { ifIndex , ifType }\n\n"
            "\t::= { ifTable 1 }\n\n"
            "ifEntry ::=\n\tSEQUENCE {\n\t\tifIndex INTEGER,\n\t\tifType INTEGER,\n\t\tifDescr DisplayString\n\t\t}\n"
            "\nEND\n\n");
}

// An index is written for LABEL syntax alone; b, resolved to INTEGER, and c, a SEQUENCE OF, lose
// theirs without a word. The first item is followed by a space, later ones are preceded by a comma
// and a space, and " }" closes the list. One item therefore leaves two spaces before the brace,
// two items only one.
TEST(ObjectBlockTest, IndexLineOnlyForTypeNameSyntax) {
  MibObject single = objectType("a", "p", 1, LABEL);
  single.syntaxText = "AEntry";
  single.index = {"x"};
  MibObject resolved = objectType("b", "p", 2, INTEGER);
  resolved.index = {"y"};
  MibObject table = objectType("c", "p", 3, OF);
  table.syntaxText = "SEQUENCE OF CEntry";
  table.index = {"z"};
  table.attachedType = std::make_shared<MibObject>(LABEL);  // a SEQUENCE OF: no members, nothing written
  const Regeneration result = regenerate({module("M", {single, resolved, table})});
  EXPECT_NE(result.out.find("\"d\"\n\tINDEX { x  }\n\n\t::= { p 1 }\n\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\"d\"\n\t::= { p 2 }\n\n"), std::string::npos);
  // END follows directly on the block of c, which is the proof that an attached type without
  // members writes neither a heading nor an empty list.
  EXPECT_NE(result.out.find("\"d\"\n\t::= { p 3 }\n\n\nEND\n\n"), std::string::npos);
}

// The item names alone come to 3490 characters. A writer that built this line in a fixed buffer of
// a kilobyte would cut it short, and the search for the complete line would fail.
TEST(ObjectBlockTest, LongIndexIsWrittenWhole) {
  MibObject row = objectType("r", "p", 1, LABEL);
  row.syntaxText = "REntry";
  std::string expected = "\tINDEX { indexItemNumber0 ";
  row.index.push_back("indexItemNumber0");
  for (int i = 1; i < 200; ++i) {  // far beyond a kilobyte
    row.index.push_back("indexItemNumber" + std::to_string(i));
    expected += ", " + row.index.back();
  }
  expected += " }\n\n";
  EXPECT_NE(regenerate({module("M", {row})}).out.find(expected), std::string::npos);
}

// The first definition of a name stands for the run: Shared stays INTEGER, and the OCTET_STRING of
// the second table is dropped without a message. Both tables are emptied, including the entry that
// was not written.
TEST(WriteTypesTest, NameWrittenOnceAcrossTablesAndTablesEmptied) {
  Writer writer(stdout);
  TypeTable mainTypes{{"Shared", INTEGER, {{1, "on"}}, std::nullopt, std::nullopt},
                      {"Own", GAUGE, {}, std::nullopt, std::nullopt}};
  TypeTable importedTypes{{"Shared", OCTET_STRING, {}, std::nullopt, std::nullopt},
                          {"Other", TIME_TICKS, {}, std::nullopt, std::nullopt}};
  const std::string out = capture([&](std::FILE* file) {
    writer.writeTypes(&mainTypes, file);
    writer.writeTypes(&importedTypes, file);
  });
  EXPECT_EQ(out, "\nShared ::=\n\tINTEGER {\n\ton(1)\n\t}\n\nOwn ::=\n\tGauge\n\nOther ::=\n\tTimeTicks\n");
  EXPECT_TRUE(mainTypes.empty());
  EXPECT_TRUE(importedTypes.empty());
}

// The interfaces group as an imported module defines it.
MibModule interfacesModule() {
  // IfEntry, the row's type, differs from the node ifEntry by its first letter only. Names are
  // compared with case, and the type must not be taken for the node when a chain is looked up.
  MibObject typeAssignment(LABEL);
  typeAssignment.name = "IfEntry";
  return module("IF-MIB", {oid("interfaces", "mib-2", 2), objectType("ifTable", "interfaces", 2, OF),
                           objectType("ifEntry", "ifTable", 1, LABEL), typeAssignment,
                           objectType("ifIndex", "ifEntry", 1), objectType("ifDescr", "ifEntry", 2)});
}

// The chain of ifIndex climbs through ifEntry, ifTable and interfaces to the fixed mib-2 and is
// written in reverse. For ifDescr the ancestors are already there, so one line is added.
// OBJECT-TYPE has no definition and IfEntry is a type, so neither gives anything. Objects come out
// as plain object identifiers, and mgmt, the parent of mib-2, is named but not defined.
TEST(WriteImportChainsTest, AncestorsTopDownThenSymbolsOncePerRun) {
  Writer writer(stdout);
  const ImportEntry entry{"IF-MIB", {"ifIndex", "OBJECT-TYPE", "IfEntry", "ifDescr", "mib-2"}};
  const std::vector<MibModule> modules{interfacesModule()};
  EXPECT_EQ(capture([&](std::FILE* out) { writer.writeImportChains(modules, entry, out); }),
            "\nmib-2 OBJECT IDENTIFIER ::= { mgmt 1 }"
            "\ninterfaces OBJECT IDENTIFIER ::= { mib-2 2 }"
            "\nifTable OBJECT IDENTIFIER ::= { interfaces 2 }"
            "\nifEntry OBJECT IDENTIFIER ::= { ifTable 1 }"
            "\nifIndex OBJECT IDENTIFIER ::= { ifEntry 1 }"
            "\nifDescr OBJECT IDENTIFIER ::= { ifEntry 2 }");
  // A later entry naming the same symbols, from another file, adds nothing.
  EXPECT_EQ(capture([&](std::FILE* out) { writer.writeImportChains(modules, entry, out); }), "");
  // The name alone decides. This ifIndex has another parent and number, yet it is skipped because
  // ifIndex has been written.
  EXPECT_EQ(capture([&](std::FILE* out) {
              writer.writeImportChains({module("X", {oid("ifIndex", "elsewhere", 9)})}, {"X", {"ifIndex"}}, out);
            }),
            "");
}

// Modules are taken in order and the entry's symbols within each, so port is A's { transmission 4
// } and B's { acme 1 } adds no second one. The fixed enterprises ends a chain but gets no line of
// its own. The kind 0 node mod is written here, as it would not be in the main pass.
TEST(WriteImportChainsTest, FixedAncestorsAndEveryModuleOfTheFile) {
  Writer writer(stdout);
  // The module's own definitions of the fixed names never replace theirs.
  MibModule first = module("A", {oid("enterprises", "private", 77), oid("mib-2", "iso", 5), oid("sec", "security", 3),
                                 oid("port", "transmission", 4), oid("transmission", "mib-2", 10),
                                 node(0, "mod", "snmpModules", 8)});
  MibModule second = module("B", {oid("acme", "enterprises", 42), oid("port", "acme", 1)});
  const ImportEntry entry{"A", {"enterprises", "sec", "port", "mod", "acme"}};
  EXPECT_EQ(capture([&](std::FILE* out) { writer.writeImportChains({first, second}, entry, out); }),
            "\nsecurity OBJECT IDENTIFIER ::= { internet 5 }"
            "\nsec OBJECT IDENTIFIER ::= { security 3 }"
            // transmission: the fixed definition, then the module's own, which names mib-2 again
            "\nmib-2 OBJECT IDENTIFIER ::= { mgmt 1 }"
            "\ntransmission OBJECT IDENTIFIER ::= { mib-2 10 }"
            "\nport OBJECT IDENTIFIER ::= { transmission 4 }"
            "\nsnmpV2 OBJECT IDENTIFIER ::= { internet 6 }"
            "\nsnmpModules OBJECT IDENTIFIER ::= { snmpV2 3 }"
            "\nmod OBJECT IDENTIFIER ::= { snmpModules 8 }"
            "\nacme OBJECT IDENTIFIER ::= { enterprises 42 }");
}

// The later definition of s is followed first: it leads through q to r, giving r, q and s. The
// earlier one then adds its missing ancestor p, but s is not repeated, so the last definition in
// the module is the one that appears.
TEST(WriteImportChainsTest, EveryDefinitionOfTheNameIsFollowed) {
  Writer writer(stdout);
  MibModule twice = module("A", {oid("s", "p", 1), oid("p", "r", 2), oid("s", "q", 3), oid("q", "r", 4),
                                 oid("r", "enterprises", 5)});
  EXPECT_EQ(capture([&](std::FILE* out) { writer.writeImportChains({twice}, {"A", {"s"}}, out); }),
            "\nr OBJECT IDENTIFIER ::= { enterprises 5 }"
            "\nq OBJECT IDENTIFIER ::= { r 4 }"
            "\ns OBJECT IDENTIFIER ::= { q 3 }"
            "\np OBJECT IDENTIFIER ::= { r 2 }");
}

// From a the climb passes b and c and meets a again, where it stops. What was collected is written
// from the far end, c, b, a, so c names a parent that is defined after it.
TEST(WriteImportChainsTest, ParentCyclesEnd) {
  Writer writer(stdout);
  MibModule cyclic = module("A", {oid("a", "b", 1), oid("b", "c", 2), oid("c", "a", 3), oid("self", "self", 4)});
  EXPECT_EQ(capture([&](std::FILE* out) { writer.writeImportChains({cyclic}, {"A", {"self", "a"}}, out); }),
            "\nself OBJECT IDENTIFIER ::= { self 4 }"
            "\nc OBJECT IDENTIFIER ::= { a 3 }"
            "\nb OBJECT IDENTIFIER ::= { c 2 }"
            "\na OBJECT IDENTIFIER ::= { b 1 }");
}

TEST(WriteImportChainsTest, ImportedAncestorsAreFollowedIntoTheirModules) {
  // The agent module registers its extensions under a node it imports from the vendor's
  // root module, which in turn imports nothing but the fixed nodes.
  FakeLibrary library;
  library.modules["VENDOR-MIB"] = importing(
      "VENDOR-MIB",
      {oid("vendor", "enterprises", 8072), oid("vendorObjects", "vendor", 1), oid("snmpModules", "vendor", 2)},
      {{"enterprises", "SNMPv2-SMI"}});
  // This definition of enterprises differs from the well-known one on purpose. Were the module
  // consulted, the 99 or a further request in asked would give it away.
  library.modules["SNMPv2-SMI"] = module("SNMPv2-SMI", {oid("enterprises", "private", 99)});
  const MibModule agent =
      importing("AGENT-MIB", {oid("agentExtensions", "vendorObjects", 3), oid("agentModule", "snmpModules", 9)},
                {{"vendorObjects", "VENDOR-MIB"}, {"snmpModules", "VENDOR-MIB"}});
  Writer writer(stdout);
  writer.setModuleLookup(library.lookup());
  EXPECT_EQ(capture([&](std::FILE* out) {
              writer.writeImportChains({agent}, {"AGENT-MIB", {"agentExtensions", "agentModule"}}, out);
            }),
            "\nvendor OBJECT IDENTIFIER ::= { enterprises 8072 }"
            "\nvendorObjects OBJECT IDENTIFIER ::= { vendor 1 }"
            "\nagentExtensions OBJECT IDENTIFIER ::= { vendorObjects 3 }"
            // The fixed nodes keep their known definitions, whoever they are imported from.
            "\nsnmpV2 OBJECT IDENTIFIER ::= { internet 6 }"
            "\nsnmpModules OBJECT IDENTIFIER ::= { snmpV2 3 }"
            "\nagentModule OBJECT IDENTIFIER ::= { snmpModules 9 }");
  // One request covers both symbols. The name enterprises ends the first chain as a fixed node,
  // and snmpModules is fixed as well, so its import from VENDOR-MIB is not followed; SNMPv2-SMI is
  // never asked for.
  EXPECT_EQ((std::vector<std::string>{"VENDOR-MIB"}), library.asked);
}

TEST(WriteImportChainsTest, ImportsThatLeadNowhereEndTheChain) {
  FakeLibrary library;
  // x goes round between two modules that both import it; y comes from a module that cannot
  // be read; z is imported from a module that does not define it either.
  library.modules["B"] = importing("B", {}, {{"x", "C"}});
  library.modules["C"] = importing("C", {}, {{"x", "B"}});
  library.modules["D"] = module("D", {oid("other", "enterprises", 1)});
  const MibModule first = importing("A", {oid("a", "x", 1), oid("b", "y", 2), oid("c", "z", 3)},
                                    {{"x", "B"}, {"y", "UNREADABLE"}, {"z", "D"}});
  Writer writer(stdout);
  writer.setModuleLookup(library.lookup());
  // A dead end costs only the ancestors. Each symbol is still written with the parent name and
  // number of its own record, so an unreadable module does not lose it.
  EXPECT_EQ(capture([&](std::FILE* out) { writer.writeImportChains({first}, {"A", {"a", "b", "c"}}, out); }),
            "\na OBJECT IDENTIFIER ::= { x 1 }"
            "\nb OBJECT IDENTIFIER ::= { y 2 }"
            "\nc OBJECT IDENTIFIER ::= { z 3 }");
}

// Symbols without a line of their own, here MODULE-IDENTITY, enterprises and zeroDotZero, are
// passed over. A fixed node brings its missing fixed ancestors, so snmpV2 comes before
// snmpModules, while transmission finds mib-2 written already.
TEST(WriteImportChainsTest, FixedNodesNeedNoModule) {
  Writer writer(stdout);
  const ImportEntry entry{"SNMPv2-SMI", {"MODULE-IDENTITY", "mib-2", "enterprises", "snmpModules", "transmission",
                                         "zeroDotZero"}};
  EXPECT_EQ(capture([&](std::FILE* out) { writer.writeFixedChains(entry, out); }),
            "\nmib-2 OBJECT IDENTIFIER ::= { mgmt 1 }"
            "\nsnmpV2 OBJECT IDENTIFIER ::= { internet 6 }"
            "\nsnmpModules OBJECT IDENTIFIER ::= { snmpV2 3 }"
            "\ntransmission OBJECT IDENTIFIER ::= { mib-2 10 }");
}

// Each node is the child of the one before it, and n0 is not defined, so the chain starts at n1. A
// climb by recursion would nest 200000 calls and could exhaust the stack; the walk therefore has
// to keep its path in a container.
TEST(WriteImportChainsTest, DeepChainNeedsNoDeepStack) {
  const int depth = 200000;
  std::vector<MibModule> modules(1);
  modules[0].name = "A";
  modules[0].definitions.reserve(depth);
  for (int i = 0; i < depth; ++i) {
    modules[0].definitions.push_back(oid("n" + std::to_string(i + 1), "n" + std::to_string(i), 1));
  }
  Writer writer(stdout);
  const std::string chains =
      capture([&](std::FILE* out) { writer.writeImportChains(modules, {"A", {"n" + std::to_string(depth)}}, out); });
  EXPECT_TRUE(chains.starts_with("\nn1 OBJECT IDENTIFIER ::= { n0 1 }\nn2 "));
  EXPECT_TRUE(chains.ends_with("\nn200000 OBJECT IDENTIFIER ::= { n199999 1 }"));
  // The ordering of the main pass walks the same depth.
  std::reverse(modules[0].definitions.begin(), modules[0].definitions.end());
  const Regeneration result = regenerate(modules);
  EXPECT_TRUE(result.out.starts_with("\nn1 OBJECT IDENTIFIER ::= { n0 1 }\n\nn2 "));
}

}  // namespace
}  // namespace mibc
