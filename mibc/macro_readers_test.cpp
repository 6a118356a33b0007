#include <gtest/gtest.h>

#include "mibc/parser.h"
#include "mibc/parser_test_support.h"

namespace mibc {
namespace {

struct MacroCase {
  std::string definition;  // placed on line 2 of a module
  std::string console;     // the messages reported; empty: accepted without any
};

// Compares the complete console text, so an extra or missing message fails the case. The
// definition is printed with a failure, since the cases share one loop.
void expectCases(const std::vector<MacroCase>& cases) {
  for (const MacroCase& c : cases) {
    ParseOutcome outcome = parseText(inModule(c.definition));
    EXPECT_EQ(c.console, outcome.console) << c.definition;
    // Ties the two results together: a case without messages must give modules, and one with
    // messages must give none.
    EXPECT_EQ(c.console.empty(), outcome.modules.has_value()) << c.definition;
  }
}

// Returns the last definition of the first module and does not check that it is the sole one. The
// reference points into outcome, so the caller has to keep that object in a variable while using
// it.
const MibObject& only(const ParseOutcome& outcome) {
  // Returned when there is nothing to show. Being static, it lets the test carry on with a valid
  // reference after the failure has been recorded.
  static const MibObject none;
  if (!outcome.modules || outcome.modules->front().definitions.empty()) {
    ADD_FAILURE() << outcome.console;
    return none;
  }
  // The last one is the right choice for object identifiers too, whose intermediate nodes come
  // before the defined name.
  return outcome.modules->front().definitions.back();
}

TEST(ObjectType, AcceptedFormsFillTheRecord) {
  // Uses the optional clauses UNITS, DESCRIPTION, REFERENCE, INDEX and DEFVAL together, in the
  // order the reader requires.
  ParseOutcome v2 = parseText(inModule(
      "ifSpeed OBJECT-TYPE SYNTAX Gauge32 UNITS \"bits\" MAX-ACCESS read-create STATUS current\n"
      "  DESCRIPTION \"Speed.\" REFERENCE \"RFC\" INDEX { ifIndex, IMPLIED ifName } DEFVAL { { 0 } }\n"
      "  ::= { ifEntry 5 }"));
  const MibObject& speed = only(v2);
  EXPECT_EQ(OBJECT_TYPE, speed.macroKind);
  // Gauge32 and Gauge share a kind in the keyword table, just as "current" is stored as MANDATORY
  // below.
  EXPECT_EQ(GAUGE, speed.syntaxKind);
  EXPECT_EQ("bits", speed.units.value_or(""));
  EXPECT_EQ(kAccessReadCreate, speed.access);
  EXPECT_EQ(MANDATORY, speed.status);
  EXPECT_EQ("Speed.", speed.description.value_or(""));
  // IMPLIED does not count as an entry of its own: it stays joined to the name after it, so the
  // list has two elements.
  EXPECT_EQ((std::vector<std::string>{"ifIndex", "IMPLIED ifName"}), speed.index);
  EXPECT_EQ("ifEntry", speed.parent);
  EXPECT_EQ(5, speed.subid);

  // The first object leaves out the optional clauses, and the second names the row it extends.
  ParseOutcome v1 = parseText(inModule(
      "x OBJECT-TYPE SYNTAX INTEGER ACCESS read-write STATUS optional ::= { a 1 }\n"
      "r OBJECT-TYPE SYNTAX XEntry MAX-ACCESS not-accessible STATUS current AUGMENTS { base }\n"
      "  ::= { t 1 }"));
  // Asserted rather than expected, because the lines below dereference the modules.
  ASSERT_TRUE(v1.modules.has_value()) << v1.console;
  const MibObject& x = v1.modules->front().definitions[0];
  EXPECT_FALSE(x.description.has_value());
  EXPECT_EQ(OPTIONAL, x.status);
  EXPECT_EQ(kAccessReadWrite, x.access);
  // The row named by AUGMENTS is kept in varbinds, the field that holds the variables of traps and
  // notifications.
  EXPECT_EQ(std::vector<std::string>{"base"}, v1.modules->front().definitions[1].varbinds);
}

TEST(ObjectType, Errors) {
  const std::string head = "x OBJECT-TYPE ";
  // Each definition goes wrong at one clause, and the message quotes the token at which reading
  // stopped. A bad syntax gives two messages, one from the syntax parser and one from the reader,
  // while an unquoted DESCRIPTION or REFERENCE gives just one.
  expectCases({
      {head + "ACCESS read-only", messageAt(2, 142, {"ACCESS"})},
      {head + "SYNTAX ACCESS read-only", messageAt(2, 202, {"ACCESS"}) + messageAt(2, 143, {"ACCESS"})},
      {head + "SYNTAX INTEGER STATUS current", messageAt(2, 144, {"STATUS"})},
      {head + "SYNTAX INTEGER ACCESS not-implemented", messageAt(2, 145, {"not-implemented"})},
      {head + "SYNTAX INTEGER ACCESS read-only DESCRIPTION \"d\"", messageAt(2, 146, {"DESCRIPTION"})},
      {head + "SYNTAX INTEGER ACCESS read-only STATUS active", messageAt(2, 147, {"active"})},
      {head + "SYNTAX INTEGER ACCESS read-only STATUS current DESCRIPTION d ::= { a 1 }",
       messageAt(2, 125, {"d"})},
      {head + "SYNTAX INTEGER ACCESS read-only STATUS current AUGMENTS { a, b } ::= { a 1 }",
       messageAt(2, 148, {"::="})},
      {head + "SYNTAX INTEGER ACCESS read-only STATUS current DEFVAL 5 ::= { a 1 }", messageAt(2, 149, {"5"})},
      {head + "SYNTAX INTEGER ACCESS read-only STATUS current { a 1 }", messageAt(2, 150, {"{"})},
      {head + "SYNTAX INTEGER ACCESS read-only STATUS current REFERENCE x ::= { a 1 }", messageAt(2, 204)},
  });
  // An empty AUGMENTS list names no row and is not used as one.
  ParseOutcome empty = parseText(
      inModule(head + "SYNTAX INTEGER ACCESS read-only STATUS current AUGMENTS { } ::= { a 1 }"));
  // The AUGMENTS clause is accepted here, so the record must come back without a row name instead
  // of with an empty string in the list.
  EXPECT_TRUE(only(empty).varbinds.empty());
}

// SMIv2 narrows an enumerated type to some of its values by listing them after its name.
TEST(ObjectType, TypeNameWithNamedNumbers) {
  // Covers a list after an unknown type name, after types defined in the same module, after a
  // convention known by keyword, and no list. The spacing after the comma differs between o1 and
  // o2 on purpose of covering both forms.
  ParseOutcome outcome = parseText(inModule(
      "State ::= INTEGER { up(1), down(2), testing(3) }\n"
      "Flags ::= BITS { a(0), b(1) }\n"
      "Narrow ::= State { up(1) }\n"
      "o1 OBJECT-TYPE SYNTAX InetAddressType { ipv4(1), ipv6(2) } MAX-ACCESS read-only STATUS current\n"
      "  ::= { a 1 }\n"
      "o2 OBJECT-TYPE SYNTAX State { up(1),down(2) } MAX-ACCESS read-only STATUS current ::= { a 2 }\n"
      "o3 OBJECT-TYPE SYNTAX RowStatus { active(1), notInService(2) } MAX-ACCESS read-create STATUS current\n"
      "  ::= { a 3 }\n"
      "o4 OBJECT-TYPE SYNTAX Flags { b(1) } MAX-ACCESS read-only STATUS current ::= { a 4 }\n"
      "o5 OBJECT-TYPE SYNTAX State MAX-ACCESS read-only STATUS current ::= { a 5 }"));
  ASSERT_TRUE(outcome.modules.has_value()) << outcome.console;
  const std::vector<MibObject>& d = outcome.modules->front().definitions;
  // The three type assignments are not counted among the definitions; they are found in
  // outcome.types.
  ASSERT_EQ(5u, d.size());
  // One row for each of o1 to o5, in the order of the module text, since the loop below pairs them
  // by position.
  struct Expected {
    int syntaxKind;
    std::vector<NamedNumber> numbers;
  } expected[] = {
      {INTEGER, {{1, "ipv4"}, {2, "ipv6"}}},  // a type defined elsewhere
      {INTEGER, {{1, "up"}, {2, "down"}}},
      {INTEGER, {{1, "active"}, {2, "notInService"}}},  // a convention known by keyword
      {BITS, {{1, "b"}}},
      {INTEGER, {{1, "up"}, {2, "down"}, {3, "testing"}}},  // without a list: the type's own
  };
  // The size asserted above keeps the index within the five expected rows.
  for (size_t i = 0; i < d.size(); ++i) {
    EXPECT_EQ(expected[i].syntaxKind, d[i].syntaxKind) << d[i].name;
    EXPECT_EQ(expected[i].numbers, d[i].enumerations) << d[i].name;
  }
  ASSERT_EQ(3u, outcome.types.size());
  // Index 2 is Narrow, the third type assigned: it keeps the one value it lists and not the three
  // of State.
  EXPECT_EQ((std::vector<NamedNumber>{{1, "up"}}), outcome.types[2].enumerations);

  const std::string head = "x OBJECT-TYPE SYNTAX ";
  // A value without parentheses gives 207 and one that is not a number gives 208, each followed by
  // the reader's own 143. The last case gets a single message, from the convention rather than
  // from an object.
  expectCases({
      {head + "RowStatus { active 1 } MAX-ACCESS read-only STATUS current ::= { a 1 }", messageAt(2, 207, {"1"}) + messageAt(2, 143, {"1"})},
      {head + "Foo { up(x) } MAX-ACCESS read-only STATUS current ::= { a 1 }",
       messageAt(2, 208, {"x"}) + messageAt(2, 143, {"up(x)"})},
      // A convention may still only build on a type defined before it.
      {"T ::= TEXTUAL-CONVENTION STATUS current DESCRIPTION \"d\" SYNTAX Imported { a(1) }",
       messageAt(2, 201, {"Imported"})},
  });
}

TEST(ObjectIdentifier, ChainsAndErrors) {
  // A value of the form { parent subid } needs no nodes on its way, so the defined name is the
  // record returned.
  ParseOutcome shortValue = parseText(inModule("x OBJECT IDENTIFIER ::= { foo 5 }"));
  EXPECT_EQ(OBJECT_IDENTIFIER, only(shortValue).macroKind);

  // Four components give three records: iso is the starting point and gets none, org and dod are
  // nodes on the way, and x takes the last number.
  ParseOutcome longValue = parseText(inModule("x OBJECT IDENTIFIER ::= { iso org(3) dod(6) 7 }"));
  ASSERT_TRUE(longValue.modules.has_value()) << longValue.console;
  const std::vector<MibObject>& chain = longValue.modules->front().definitions;
  ASSERT_EQ(3u, chain.size());
  EXPECT_EQ("org", chain[0].name);
  EXPECT_EQ("iso", chain[0].parent);
  EXPECT_EQ(3, chain[0].subid);
  EXPECT_EQ("dod", chain[1].name);
  EXPECT_EQ("x", chain[2].name);
  EXPECT_EQ("dod", chain[2].parent);
  EXPECT_EQ(7, chain[2].subid);
  // The nodes on the way are written once however many values name them; the defined name
  // is an object identifier of its own, written for the names registered below it.
  EXPECT_EQ(kNumberedNode, chain[0].macroKind);
  EXPECT_EQ(kNumberedNode, chain[1].macroKind);
  EXPECT_EQ(OBJECT_IDENTIFIER, chain[2].macroKind);

  // Message 152 names the component that lacks its number: a middle one by its label, the last one
  // by the defined name. That is why { foo bar } reports "x" and { foo bar 1 } reports "bar".
  expectCases({
      {"x OBJECT IDENTIFIER { a 1 }", messageAt(2, 151, {"{"})},
      {"x OBJECT IDENTIFIER ::= a 1", messageAt(2, 195, {"a"})},
      {"x OBJECT IDENTIFIER ::= { foo bar }", messageAt(2, 152, {"x"})},
      {"x OBJECT IDENTIFIER ::= { foo bar 1 }", messageAt(2, 152, {"bar"})},
      {"x OBJECT IDENTIFIER ::= { foo 2 bar 1 }", messageAt(2, 152, {"bar"})},
      {"x OBJECT IDENTIFIER ::= { a 1 SYNTAX }", messageAt(2, 197, {"SYNTAX"})},
      {"x OBJECT IDENTIFIER ::= { a 1 ) }", messageAt(2, 152, {"x"})},  // ")" is read as a label
      {"x OBJECT IDENTIFIER ::= { 5 }", messageAt(2, 153, {"x"})},
      {"x OBJECT IDENTIFIER ::= { 7 1 }", messageAt(2, 153, {"x"})},  // no root has the number 7
  });
}

TEST(TrapType, FormsAnnotationsAndErrors) {
  ParseOutcome outcome = parseText(inModule(
      "-- a plain comment before the description\n"
      "linkUp TRAP-TYPE ENTERPRISE { iso 3 6 1 4 1 232 } VARIABLES { ifIndex, ifDescr }\n"
      "  DESCRIPTION \"Up.\"\n"
      "  --#TYPE \"Link up\"\n"
      "  --#SEVERITY MINOR\n"
      "  -- not an annotation\n"
      "  REFERENCE \"r\"\n"
      "  ::= 12"));
  const MibObject& trap = only(outcome);
  EXPECT_EQ(TRAP_TYPE, trap.macroKind);
  // The braced enterprise is reduced to its last component.
  EXPECT_EQ("232", trap.enterprise);
  // The reader stores the same text in parent and enterprise. The finished record has a longer
  // parent, which shows that enterprise keeps the plain name after the parent has been changed.
  EXPECT_EQ("232_Brightdeck_v1traps_", trap.parent);
  EXPECT_EQ(12, trap.subid);
  EXPECT_EQ((std::vector<std::string>{"ifIndex", "ifDescr"}), trap.varbinds);
  EXPECT_EQ((std::vector<std::string>{"#TYPE \"Link up\"", "#SEVERITY MINOR"}), trap.annotations);
  EXPECT_EQ(3, trap.line);
  // The trace is compared in full, so the order of the reader's calls matters: start, number of
  // variables, description, annotations, then the trap number and the end.
  EXPECT_EQ("#-MODULENAME: TEST-MIB\n\n#-START_TRAPNAME: linkUp\n#-VARBIND_COUNT: 2\nDESCRIPTION: \"Up.\"\n"
            "#TYPE \"Link up\"\n#SEVERITY MINOR\n#-TRAP_SPECIFIC_ID: 12\n#-RULE_HANDLER: \n#-NOTICE_HANDLER: \n"
            "#-ENABLE: true\n#-TRAPEND: linkUp\n\n",
            outcome.trace);

  // Builds the names t0 to t99. With foo before them and the brace after them that is 102 tokens,
  // more than the 100 the reader will look at.
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += " t" + std::to_string(i);
  const std::string head = "t TRAP-TYPE ";
  expectCases({
      {head + "ENTERPRISE foo ::= 1", ""},
      {head + "VARIABLES { a } ::= 1", messageAt(2, 154, {"VARIABLES"})},
      {head + "ENTERPRISE { foo" + hundred + " } ::= 1", messageAt(2, 155)},
      {head + "ENTERPRISE ::= 1", messageAt(2, 156, {"::="})},
      {head + "ENTERPRISE foo VARIABLES a ::= 1", messageAt(2, 157, {"a"})},
      {head + "ENTERPRISE foo DESCRIPTION \"d\" 5", messageAt(4, 159, {""})},  // searched to the end
      {head + "ENTERPRISE foo ::= 12a", messageAt(2, 160, {"12a"})},
      {head + "ENTERPRISE foo ::= { 5 }", messageAt(2, 161, {"{"})},
  });
}

TEST(NotificationType, ObjectsAnnotationsAndErrors) {
  ParseOutcome outcome = parseText(inModule(
      "linkUpNotif NOTIFICATION-TYPE OBJECTS { ifIndex } STATUS current DESCRIPTION \"Up.\"\n"
      "  --#SEVERITY MAJOR\n"
      "  ::= { demoTraps 1 }"));
  const MibObject& notification = only(outcome);
  EXPECT_EQ(NOTIFICATION_TYPE, notification.macroKind);
  EXPECT_EQ(std::vector<std::string>{"ifIndex"}, notification.varbinds);
  // The annotation is found although it stands in a comment between the description and the
  // assignment.
  EXPECT_EQ(std::vector<std::string>{"#SEVERITY MAJOR"}, notification.annotations);
  EXPECT_EQ("Up.", notification.description.value_or(""));
  EXPECT_EQ("demoTraps", notification.parent);
  // Looks for a part of the trace only. The object identifier follows TRAPEND, since the reader
  // closes its entry before the value after the assignment is read.
  EXPECT_NE(std::string::npos, outcome.trace.find("TRAPSTART: linkUpNotif\nLINE: 2\nOBJECT: ifIndex\n"
                                                  "#SEVERITY MAJOR\nTRAPEND: linkUpNotif\n#-OBJECT_OID: demoTraps 1\n"));
  const std::string head = "n NOTIFICATION-TYPE ";
  expectCases({
      {head + "DESCRIPTION \"d\" ::= { a 1 }", messageAt(2, 170, {"DESCRIPTION"})},
      {head + "STATUS current ::= { a 1 }", messageAt(2, 171, {"::="})},
  });
  ParseOutcome missingAssign = parseText("A DEFINITIONS ::= BEGIN\n" + head + "STATUS current DESCRIPTION \"d\"\n");
  EXPECT_EQ(messageAt(3, 172, {""}), missingAssign.console);
}

TEST(IdentityAndGroupMacros, AcceptedFormsAndErrors) {
  // Holds the three leading clauses in their required order, so that the cases built on it reach
  // the DESCRIPTION and REVISION part.
  const std::string identity = "m MODULE-IDENTITY LAST-UPDATED \"u\" ORGANIZATION \"o\" CONTACT-INFO \"c\" ";
  // For each macro an accepted form comes with definitions that break its clauses one at a time.
  // Message 165 appears twice because it covers both the main DESCRIPTION and the one that must
  // follow a REVISION. The two group macros run the same checks with different ids, 178 to 182 and
  // 173 to 177.
  expectCases({
      {identity + "DESCRIPTION \"d\" REVISION \"r1\" DESCRIPTION \"d1\" REVISION \"r2\" DESCRIPTION \"d2\" ::= { a 1 }", ""},
      {"m MODULE-IDENTITY ORGANIZATION \"o\"", messageAt(2, 162, {"ORGANIZATION"})},
      {"m MODULE-IDENTITY LAST-UPDATED \"u\" CONTACT-INFO \"c\"", messageAt(2, 163, {"CONTACT-INFO"})},
      {"m MODULE-IDENTITY LAST-UPDATED \"u\" ORGANIZATION \"o\" DESCRIPTION \"d\"", messageAt(2, 164, {"DESCRIPTION"})},
      {identity + "::= { a 1 }", messageAt(2, 165, {"::="})},
      {identity + "DESCRIPTION \"d\" REVISION \"r\" ::= { a 1 }", messageAt(2, 165, {"::="})},
      {identity + "DESCRIPTION \"d\" STATUS", messageAt(2, 166, {"STATUS"})},

      {"o OBJECT-IDENTITY STATUS current DESCRIPTION \"d\" REFERENCE \"r\" ::= { a 1 }", ""},
      {"o OBJECT-IDENTITY DESCRIPTION \"d\"", messageAt(2, 167, {"DESCRIPTION"})},
      {"o OBJECT-IDENTITY STATUS current ::=", messageAt(2, 168, {"::="})},
      {"o OBJECT-IDENTITY STATUS current DESCRIPTION \"d\" { a 1 }", messageAt(2, 169, {"{"})},

      {"g OBJECT-GROUP OBJECTS { a, b } STATUS optional DESCRIPTION \"d\" ::= { a 1 }", ""},
      {"g OBJECT-GROUP STATUS current", messageAt(2, 178, {"STATUS"})},
      {"g OBJECT-GROUP OBJECTS { a } DESCRIPTION \"d\"", messageAt(2, 179, {"DESCRIPTION"})},
      {"g OBJECT-GROUP OBJECTS { a } STATUS active", messageAt(2, 180, {"active"})},
      {"g OBJECT-GROUP OBJECTS { a } STATUS current ::=", messageAt(2, 181, {"::="})},
      {"g OBJECT-GROUP OBJECTS { a } STATUS current DESCRIPTION \"d\" { a 1 }", messageAt(2, 182, {"{"})},

      {"n NOTIFICATION-GROUP NOTIFICATIONS { t } STATUS deprecated DESCRIPTION \"d\" ::= { a 2 }", ""},
      {"n NOTIFICATION-GROUP OBJECTS { t }", messageAt(2, 173, {"OBJECTS"})},
      {"n NOTIFICATION-GROUP NOTIFICATIONS { t } DESCRIPTION \"d\"", messageAt(2, 174, {"DESCRIPTION"})},
      {"n NOTIFICATION-GROUP NOTIFICATIONS { t } STATUS read-only", messageAt(2, 175, {"read-only"})},
      {"n NOTIFICATION-GROUP NOTIFICATIONS { t } STATUS current ::=", messageAt(2, 176, {"::="})},
      {"n NOTIFICATION-GROUP NOTIFICATIONS { t } STATUS current DESCRIPTION \"d\" x", messageAt(2, 177, {"x"})},
  });
  // Parsed once more because expectCases() looks at messages and acceptance but not at the
  // record's kind.
  ParseOutcome group = parseText(inModule("g OBJECT-GROUP OBJECTS { a } STATUS optional DESCRIPTION \"d\" ::= { a 1 }"));
  EXPECT_EQ(OBJECT_GROUP, only(group).macroKind);
}

TEST(AgentCapabilities, SupportsVariationsAndErrors) {
  const std::string head = "c AGENT-CAPABILITIES PRODUCT-RELEASE \"1.0\" STATUS current DESCRIPTION \"d\"\n";
  // Between them the variations cover a syntax with and without ACCESS, and CREATION-REQUIRES with
  // DEFVAL. The second SUPPORTS has no variation and checks that the outer loop goes round again.
  ParseOutcome outcome = parseText(inModule(
      head + "  SUPPORTS IF-MIB INCLUDES { ifGeneralGroup }\n"
             "    VARIATION ifAdminStatus SYNTAX INTEGER { up(1) } ACCESS read-only DESCRIPTION \"v\"\n"
             "    VARIATION ifRowStatus SYNTAX RowStatus { active(1) } DESCRIPTION \"v\"\n"
             "    VARIATION ifRow CREATION-REQUIRES { a } DEFVAL { 1 } DESCRIPTION \"v\"\n"
             "  SUPPORTS OTHER-MIB INCLUDES { g }\n"
             "  ::= { a 1 }"));
  EXPECT_EQ(AGENT_CAPABILITIES, only(outcome).macroKind);
  // Message 185 is expected twice, for the macro's own DESCRIPTION and for that of a variation.
  // The DEFVAL case fails because its value has no braces.
  expectCases({
      {"c AGENT-CAPABILITIES STATUS current", messageAt(2, 183, {"STATUS"})},
      {"c AGENT-CAPABILITIES PRODUCT-RELEASE \"1\" DESCRIPTION \"d\"", messageAt(2, 184, {"DESCRIPTION"})},
      {"c AGENT-CAPABILITIES PRODUCT-RELEASE \"1\" STATUS current ::=", messageAt(2, 185, {"::="})},
      {head + "SUPPORTS IF-MIB { g }", messageAt(3, 186, {"{"})},
      {head + "SUPPORTS M INCLUDES { g } VARIATION v ACCESS not-accessible", messageAt(3, 187, {"not-accessible"})},
      {head + "SUPPORTS M INCLUDES { g } VARIATION v DEFVAL 1", messageAt(3, 188, {"1"})},
      {head + "SUPPORTS M INCLUDES { g } VARIATION v ::=", messageAt(3, 185, {"::="})},
      {head + "{ a 1 }", messageAt(3, 189, {"{"})},
  });
}

TEST(ModuleCompliance, ModulesGroupsObjectsAndErrors) {
  // The first MODULE has no name, so MANDATORY-GROUPS follows it directly once the comment is
  // passed over; the second one is named. The OBJECT clauses try SYNTAX, WRITE-SYNTAX and
  // MIN-ACCESS in several combinations.
  ParseOutcome outcome = parseText(inModule(
      "c MODULE-COMPLIANCE STATUS current DESCRIPTION \"d\"\n"
      "  MODULE -- this module\n"
      "    MANDATORY-GROUPS { g1, g2 }\n"
      "    GROUP g3 DESCRIPTION \"optional\"\n"
      "    OBJECT o1 SYNTAX INTEGER (0..7) MIN-ACCESS read-only DESCRIPTION \"narrower\"\n"
      "    OBJECT o3 SYNTAX RowStatus { active(1), notInService(2) }\n"
      "      WRITE-SYNTAX InetAddressType { ipv4(1) } DESCRIPTION \"some values\"\n"
      "  MODULE OTHER-MIB\n"
      "    OBJECT o2 WRITE-SYNTAX INTEGER MIN-ACCESS not-accessible DESCRIPTION \"x\"\n"
      "  ::= { a 2 }"));
  ASSERT_TRUE(outcome.modules.has_value()) << outcome.console;
  // The groups and objects mentioned inside the macro must not become definitions of their own.
  ASSERT_EQ(1u, outcome.modules->front().definitions.size());
  EXPECT_EQ(MODULE_COMPLIANCE, only(outcome).macroKind);
  const std::string head = "c MODULE-COMPLIANCE STATUS current DESCRIPTION \"d\" ";
  // The last two cases differ in where the GROUP clause breaks off: without a DESCRIPTION it gives
  // 193, while a stray token after a complete clause gives 194.
  expectCases({
      {"c MODULE-COMPLIANCE DESCRIPTION \"d\"", messageAt(2, 190, {"DESCRIPTION"})},
      {"c MODULE-COMPLIANCE STATUS current ::=", messageAt(2, 191, {"::="})},
      {head + "::= { a 1 }", messageAt(2, 192, {"::="})},
      {head + "MODULE GROUP g ::=", messageAt(2, 193, {"::="})},
      {head + "MODULE GROUP g DESCRIPTION \"x\" STATUS", messageAt(2, 194, {"STATUS"})},
  });
}

}  // namespace
}  // namespace mibc
