#include "mibc/parser.h"

#include <gtest/gtest.h>

#include <map>

#include "mibc/parser_test_support.h"

namespace mibc {
namespace {

// Searches in order and returns the first record of that name, or null when there is none. The
// pointer points into module.definitions, so it is good only as long as the ParseOutcome that
// holds the module is alive and unchanged.
const MibObject* find(const MibModule& module, const std::string& name) {
  for (const MibObject& record : module.definitions) {
    if (record.name == name) return &record;
  }
  return nullptr;
}

// name/parent/subid/kind of each record, in order.
std::vector<std::string> summary(const MibModule& module) {
  std::vector<std::string> rows;
  for (const MibObject& r : module.definitions) {
    // A row such as foo<iso.9>#4 reads: foo is number 9 under iso and has macro kind 4. In the
    // expectations below, 4 comes from OBJECT IDENTIFIER, 16 from OBJECT-TYPE, 41 from TRAP-TYPE,
    // 44 from MODULE-IDENTITY, 49 from OBJECT-IDENTITY and 63 from NOTIFICATION-TYPE.
    rows.push_back(r.name + "<" + r.parent + "." + std::to_string(r.subid) + ">#" + std::to_string(r.macroKind));
  }
  return rows;
}

// Two modules in one input give two entries in input order, and a module without definitions still
// counts. The value between a module's name and DEFINITIONS is accepted but makes no record.
TEST(Parser, ModuleFramesAndHeaderValues) {
  ParseOutcome outcome = parseText(
      "FOO-MIB { iso 3 } DEFINITIONS ::= BEGIN\nfoo OBJECT IDENTIFIER ::= { iso 9 }\nEND\n"
      "BAR-MIB DEFINITIONS ::= BEGIN\nEND\n");
  ASSERT_TRUE(outcome.modules.has_value()) << outcome.console;
  ASSERT_EQ(2u, outcome.modules->size());
  EXPECT_EQ("FOO-MIB", (*outcome.modules)[0].name);
  EXPECT_EQ((std::vector<std::string>{"foo<iso.9>#4"}), summary((*outcome.modules)[0]));
  EXPECT_EQ("BAR-MIB", (*outcome.modules)[1].name);
  // The OBJECT IDENTIFIER foo leaves nothing in the trace, so only the module headers appear, each
  // with an empty line after it.
  EXPECT_EQ("#-MODULENAME: FOO-MIB\n\n#-MODULENAME: BAR-MIB\n\n", outcome.trace);
  EXPECT_EQ("", outcome.console);
}

TEST(Parser, FrameErrorsStopTheParseWithTheirLine) {
  struct Case {
    std::string text;
    std::string console;
  } cases[] = {
      {"", ""},
      {"foo OBJECT IDENTIFIER ::= { a 1 }\n", messageAt(1, 117, {"OBJECT IDENTIFIER"})},
      {"A DEFINITIONS ::= BEGIN\nx OBJECT IDENTIFIER ::= { a 1 }\n", messageAt(3, 120)},
      {"END\n", messageAt(1, 111, {"END"})},
      {"IMPORTS a FROM B;\n", messageAt(1, 111, {"IMPORTS"})},
      {"A DEFINITIONS ::= BEGIN\nB DEFINITIONS ::= BEGIN\nEND\n", messageAt(2, 116)},
      {"A DEFINITIONS = BEGIN\nEND\n", messageAt(1, 137, {"="})},
      {"A DEFINITIONS ::= START\nEND\n", messageAt(1, 138, {"START"})},
      {inModule("x NULL"), messageAt(2, 118)},
      {inModule("x\n"), messageAt(4, 115, {"END"})},
      {inModule("x { a 1 }"), messageAt(2, 115, {"{"})},
      {inModule("::= x"), messageAt(2, 114, {"::="})},
  };
  for (const Case& c : cases) {
    ParseOutcome outcome = parseText(c.text);
    // Failure is demanded only of the rows that expect a message. The first row, the empty input,
    // may return an empty list or nothing; its silence is all that is checked.
    EXPECT_FALSE(outcome.modules.has_value() && !c.console.empty()) << c.text;
    EXPECT_EQ(c.console, outcome.console) << c.text;
  }
}

TEST(Parser, ImportsGoToTheRunsListInTheMainPassOnlyAndToTheirModuleInBoth) {
  const std::string text = inModule("IMPORTS a, b FROM X-MIB c FROM Y-MIB;\nEXPORTS d;\nIMPORTS e FROM X-MIB;");
  ParseOutcome main = parseText(text);
  ASSERT_TRUE(main.modules.has_value()) << main.console;
  // One entry per FROM clause, in order: X-MIB comes twice and its two entries are not merged.
  ASSERT_EQ(3u, main.imports.size());
  EXPECT_EQ("X-MIB", main.imports[0].module);
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), main.imports[0].symbols);
  EXPECT_EQ("Y-MIB", main.imports[1].module);
  EXPECT_EQ((std::vector<std::string>{"c"}), main.imports[1].symbols);
  EXPECT_EQ((std::vector<std::string>{"d", "e"}), main.imports[2].symbols) << "exported symbols join the next FROM";

  // The import pass reads the same clauses, but the run's list must stay empty; otherwise imported
  // files would add their own imports to the main file's.
  ParseOutcome import = parseText(text, IMPORT_PASS);
  ASSERT_TRUE(import.modules.has_value());
  EXPECT_TRUE(import.imports.empty());

  // Each module knows where its own imported names come from, whatever the pass; an exported
  // name comes from nowhere.
  const std::map<std::string, std::string> sources = {{"a", "X-MIB"}, {"b", "X-MIB"}, {"c", "Y-MIB"}, {"e", "X-MIB"}};
  // d is absent here although it shares a list entry with e above: the joined symbols go to the
  // run's list only, and the per-module map leaves exported names out.
  EXPECT_EQ(sources, main.modules->front().importedFrom);
  EXPECT_EQ(sources, import.modules->front().importedFrom);
  // Both modules import the same symbol from different places. A map that outlived its module, or
  // one shared by the whole file, would give one of them the other's source.
  ParseOutcome two = parseText(inModule("IMPORTS a FROM X-MIB;") + inModule("IMPORTS a FROM Y-MIB;"), IMPORT_PASS);
  ASSERT_TRUE(two.modules.has_value()) << two.console;
  EXPECT_EQ("X-MIB", two.modules->at(0).importedFrom.at("a"));
  EXPECT_EQ("Y-MIB", two.modules->at(1).importedFrom.at("a"));
}

// The semicolon does follow, but only after 500 symbols, and a clause of that length is reported
// as having none. One symbol fewer is accepted, so this test pins the exact limit in both passes.
TEST(Parser, AnImportsClauseWithoutSemicolonIsReportedAtItsLine) {
  std::string symbols;
  // A newline follows s9, s19 and so on up to s499, so the 500 symbols fill 50 lines. That puts
  // the place where the reader stops far from the line where the clause starts.
  for (int i = 0; i < 500; ++i) symbols += "s" + std::to_string(i) + (i % 10 == 9 ? "\n" : " ");
  for (PassMode mode : {MAIN_PASS, IMPORT_PASS}) {
    ParseOutcome outcome = parseText(inModule("IMPORTS\n" + symbols + "; x OBJECT IDENTIFIER ::= { a 1 }"), mode);
    EXPECT_FALSE(outcome.modules.has_value());
    EXPECT_EQ(messageAt(2, 112), outcome.console);
  }
  // The last six characters are the blank, s499 and the newline, so 499 symbols remain and the
  // semicolon stands right against s498.
  ParseOutcome shorter = parseText(inModule("IMPORTS\n" + symbols.substr(0, symbols.size() - 6) + ";"));
  EXPECT_TRUE(shorter.modules.has_value()) << shorter.console;
}

// In { iso org(3) dod(6) internet(1) 5 } the first name is only a parent and gets no record, each
// name with a number becomes a node under the name before it, and the last number belongs to the
// definition itself. Inner nodes come before the definition that needs them.
TEST(Parser, RegistrationsBuildTheirInnerNodes) {
  ParseOutcome outcome = parseText(inModule(
      "a OBJECT-IDENTITY STATUS current DESCRIPTION \"d\" ::= { iso org(3) dod(6) internet(1) 5 }\n"
      "b MODULE-IDENTITY LAST-UPDATED \"x\" ORGANIZATION \"o\" CONTACT-INFO \"c\" DESCRIPTION \"d\"\n"
      "  ::= { a 7 }"));
  ASSERT_TRUE(outcome.modules.has_value()) << outcome.console;
  const std::string numbered = std::to_string(kNumberedNode);
  EXPECT_EQ((std::vector<std::string>{"org<iso.3>#" + numbered, "dod<org.6>#" + numbered, "internet<dod.1>#" + numbered,
                                      "a<internet.5>#49", "b<a.7>#44"}),
            summary(outcome.modules->front()));
  EXPECT_EQ(2, find(outcome.modules->front(), "a")->line);
  EXPECT_EQ(3, find(outcome.modules->front(), "b")->line);
  // The trace gives only the last step of the value, the direct parent and the definition's own
  // number, not the whole chain.
  EXPECT_NE(std::string::npos, outcome.trace.find("#-OBJECT_OID: internet 5\n#-END_OBJECTNAME: a\n\n"));
}

// Blanks and newlines split org(3) into several tokens, which must be joined again to the same
// component. Records and trace are compared with those of the compact form, so a blank left in a
// name or number shows up in either.
TEST(Parser, BlanksInsideAValuesParenthesesAreBlanks) {
  const std::string identity = "a OBJECT-IDENTITY STATUS current DESCRIPTION \"d\" ::= ";
  const ParseOutcome plain = parseText(inModule(identity + "{ iso org(3) dod(6) internet(1) 5 }"));
  ASSERT_TRUE(plain.modules.has_value()) << plain.console;
  for (const char* value : {"{ iso org (3) dod( 6 ) internet ( 1 ) 5 }", "{ iso org (\n3\n) dod (6) internet(1 ) 5 }"}) {
    const ParseOutcome spaced = parseText(inModule(identity + value));
    ASSERT_TRUE(spaced.modules.has_value()) << value << spaced.console;
    EXPECT_EQ(summary(plain.modules->front()), summary(spaced.modules->front())) << value;
    EXPECT_EQ(plain.trace, spaced.trace) << value;
  }
  // A parenthesis the value never closes drops the definition at the end of the value.
  const ParseOutcome open = parseText(inModule(identity + "{ iso org ( 3 }"));
  // The argument is the text joined up to the closing brace. The blank between the parenthesis and
  // the 3 is gone, and org is not part of it because a blank separates it from the parenthesis.
  EXPECT_EQ(messageAt(2, 198, {"(3"}), open.console);
}

// A value is read whole: a node given by its number alone, or a root given by its number,
// becomes a node record named numberedNodeName makes, once per module.
TEST(Parser, NumbersAloneBecomeNumberedNodes) {
  const std::string numbered = std::to_string(kNumberedNode);
  // The first number of a value picks a root by name: 0 is ccitt, 1 is iso, 2 is joint-iso-ccitt.
  // Later bare numbers extend the parent's name, so { iso 3 6 1 } makes iso_3, then iso_3_6, and x
  // takes the 1.
  ParseOutcome outcome = parseText(inModule(
      "zeroDotZero OBJECT IDENTIFIER ::= { 0 0 }\n"
      "j OBJECT IDENTIFIER ::= { 2 27 }\n"
      "x OBJECT IDENTIFIER ::= { iso 3 6 1 }\n"
      "docsDevCmNotifs OBJECT IDENTIFIER ::= { docsDevNotifMIB 2 0 }\n"
      "adslMIB MODULE-IDENTITY LAST-UPDATED \"x\" ORGANIZATION \"o\" CONTACT-INFO \"c\" DESCRIPTION \"d\"\n"
      "  ::= { transmission 94 2 }\n"
      "n1 NOTIFICATION-TYPE STATUS current DESCRIPTION \"d\" ::= { t 0 1 }\n"
      "n2 NOTIFICATION-TYPE STATUS current DESCRIPTION \"d\" ::= { t 0 2 }\n"
      "a OBJECT-IDENTITY STATUS current DESCRIPTION \"d\" ::= { 1 3 b(4) 5 }\n"
      "deep OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current ::= { t 0 7 8 }"));
  ASSERT_TRUE(outcome.modules.has_value()) << outcome.console;
  // The nine definitions bring seven numbered nodes, each placed just before the first definition
  // that needs it. For { t 0 7 8 } only t_0_7 is new, since n1 has already brought t_0.
  EXPECT_EQ((std::vector<std::string>{
                "zeroDotZero<ccitt.0>#4",
                "j<joint-iso-ccitt.27>#4",
                "iso_3<iso.3>#" + numbered,
                "iso_3_6<iso_3.6>#" + numbered,
                "x<iso_3_6.1>#4",
                "docsDevNotifMIB_2<docsDevNotifMIB.2>#" + numbered,
                "docsDevCmNotifs<docsDevNotifMIB_2.0>#4",
                "transmission_94<transmission.94>#" + numbered,
                "adslMIB<transmission_94.2>#44",
                "t_0<t.0>#" + numbered,
                "n1<t_0.1>#63",
                "n2<t_0.2>#63",  // t_0 is the module's already
                "b<iso_3.4>#" + numbered,  // so is iso_3
                "a<b.5>#49",
                "t_0_7<t_0.7>#" + numbered,
                "deep<t_0_7.8>#16",
            }),
            summary(outcome.modules->front()));
  EXPECT_NE(std::string::npos, outcome.trace.find("#-OBJECT_OID: transmission_94 2\n#-END_OBJECTNAME: adslMIB\n"));

  // Each module has numbered nodes of its own.
  ParseOutcome two = parseText(inModule("n1 NOTIFICATION-TYPE STATUS current DESCRIPTION \"d\" ::= { t 0 1 }") +
                               inModule("n2 NOTIFICATION-TYPE STATUS current DESCRIPTION \"d\" ::= { t 0 2 }"));
  ASSERT_TRUE(two.modules.has_value()) << two.console;
  ASSERT_EQ(2u, two.modules->size());
  // t_0 appears again in the second module. If the set of known nodes were kept from one module to
  // the next, n2 would name a parent that its own module does not hold.
  EXPECT_EQ((std::vector<std::string>{"t_0<t.0>#" + numbered, "n2<t_0.2>#63"}), summary(two.modules->back()));
}

// A component's number is read as atoi reads it (a sign, then the digits up to the first
// other character) and kept within 32 bits.
TEST(Parser, ComponentNumbersAreReadAsAtoiReadsThem) {
  const std::string numbered = std::to_string(kNumberedNode);
  // Out-of-range numbers stop at the nearest 32-bit limit instead of wrapping: 4294967296 is two
  // to the power of 32 and would wrap to 0, but must give 2147483647. A row with b(...) gives two
  // records, because b becomes an inner node and the final 1 goes to x.
  const struct {
    const char* value;
    std::vector<std::string> summary;
  } cases[] = {
      {"{ a 4294967296 }", {"x<a.2147483647>#4"}},
      {"{ a 12abc }", {"x<a.12>#4"}},
      {"{ a b(99999999999) 1 }", {"b<a.2147483647>#" + numbered, "x<b.1>#4"}},
      {"{ a b(-99999999999) 1 }", {"b<a.-2147483648>#" + numbered, "x<b.1>#4"}},
      {"{ a b (0099999999999999999999999) 1 }", {"b<a.2147483647>#" + numbered, "x<b.1>#4"}},
      {"{ a b(+7) 1 }", {"b<a.7>#" + numbered, "x<b.1>#4"}},
      {"{ a b(-3) 1 }", {"b<a.-3>#" + numbered, "x<b.1>#4"}},
      {"{ a b(7x) 1 }", {"b<a.7>#" + numbered, "x<b.1>#4"}},
      {"{ a b(  9 ) 1 }", {"b<a.9>#" + numbered, "x<b.1>#4"}},
  };
  for (const auto& c : cases) {
    ParseOutcome outcome = parseText(inModule(std::string("x OBJECT IDENTIFIER ::= ") + c.value));
    ASSERT_TRUE(outcome.modules.has_value()) << c.value << outcome.console;
    EXPECT_EQ(c.summary, summary(outcome.modules->front())) << c.value;
  }
}

TEST(Parser, RegistrationValueLimitsAndErrors) {
  // Builds a value of the given number of components: a, then n1(1) up to n(components - 2), then
  // 99. For 16 that is 1 + 14 + 1. It makes 15 records, the 14 inner nodes and x, as a gets none.
  auto value = [](int components) {
    std::string text = "{ a";
    for (int i = 1; i < components - 1; ++i) text += " n" + std::to_string(i) + "(" + std::to_string(i) + ")";
    return text + " 99 }";
  };
  const std::string identity = "x OBJECT-IDENTITY STATUS current DESCRIPTION \"d\" ::= ";
  // A value the reader rejects drops the definition; the parse goes on with what follows
  // the rejected token, which is usually no definition either.
  struct Case {
    // Three results are told apart: a count above zero for an accepted value, zero for a
    // definition dropped while the module survives, and no count when the whole parse fails. { 5 }
    // is dropped without any message.
    std::string value;
    std::string console;
    std::optional<size_t> records;  // nothing: the parse fails
  } cases[] = {
      {value(16), "", 15},
      {value(17), messageAt(2, 199, {"16"}) + messageAt(2, 114, {"}"}), std::nullopt},
      {"{ 5 }", "", 0},
      {"{ }", messageAt(2, 196, {"}"}), 0},
      {"{ a b(3 }", messageAt(2, 198, {"b(3"}), 0},
      {"{ a 3 b }", messageAt(2, 119), std::nullopt},
      {"{ a x 5 }", messageAt(2, 119), std::nullopt},  // an inner component without a number
      {"{ 3 1 }", messageAt(2, 119), std::nullopt},    // no root has the number 3
      {"{ 1 3 b(4) 5 }", "", 3},
      {"{ 0 0 }", "", 1},
      {"{ fooTraps 0 1 }", "", 2},
  };
  // The counts include the inner nodes: { 1 3 b(4) 5 } gives iso_3, b and x, { fooTraps 0 1 }
  // gives the node for 0 and x, and { 0 0 } gives x alone.
  for (const Case& c : cases) {
    ParseOutcome outcome = parseText(inModule(identity + c.value));
    EXPECT_EQ(c.console, outcome.console) << c.value;
    // This has to be an ASSERT: the next lines dereference outcome.modules whenever a count is
    // expected, so both must be present or absent together.
    ASSERT_EQ(c.records.has_value(), outcome.modules.has_value()) << c.value;
    if (c.records) {
      EXPECT_EQ(*c.records, outcome.modules->front().definitions.size()) << c.value;
    }
  }
}

TEST(Parser, TypeAssignmentsFillTheTypeTable) {
  ParseOutcome outcome = parseText(inModule(
      "DisplayString ::= TEXTUAL-CONVENTION DISPLAY-HINT \"255a\" STATUS current\n"
      "  DESCRIPTION \"text\" REFERENCE \"r\" SYNTAX OCTET STRING (SIZE (0..255))\n"
      "State ::= INTEGER { up(1), down (2) }\n"
      "Copy ::= State\n"
      "State ::= INTEGER { up(1), down(2) }\n"
      "t OBJECT-TYPE SYNTAX SEQUENCE OF E ACCESS not-accessible STATUS mandatory ::= { a 1 }\n"
      "T ::= SEQUENCE OF E\n"
      "E ::= SEQUENCE { e1 INTEGER, e2 OCTET STRING (SIZE(4)) }"));
  ASSERT_TRUE(outcome.modules.has_value()) << outcome.console;
  // Six type assignments leave three entries. The second State has the same numbers as the first
  // and is accepted without a new entry, and the SEQUENCE types T and E are not put in the table.
  ASSERT_EQ(3u, outcome.types.size());
  EXPECT_EQ("DisplayString", outcome.types[0].name);
  EXPECT_EQ(OCTET_STRING, outcome.types[0].syntaxKind);
  // A restriction is kept without its white space, so "(SIZE (0..255))" in the text loses the
  // blank after SIZE.
  EXPECT_EQ("(SIZE(0..255))", outcome.types[0].restriction.value_or(""));
  EXPECT_EQ(INTEGER, outcome.types[1].syntaxKind);
  EXPECT_EQ((std::vector<NamedNumber>{{1, "up"}, {2, "down"}}), outcome.types[1].enumerations);
  EXPECT_EQ("Copy", outcome.types[2].name);
  EXPECT_EQ(INTEGER, outcome.types[2].syntaxKind) << "a named type's kind and numbers are taken over";
  // Copy takes over the kind and numbers of State, but its syntax text keeps the name that was
  // written, so the reference can still be seen.
  EXPECT_EQ("State", outcome.types[2].syntaxText.value_or(""));
  EXPECT_EQ(2u, outcome.types[2].enumerations.size());

  const MibObject* t = find(outcome.modules->front(), "t");
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(OF, t->syntaxKind);
  EXPECT_EQ("SEQUENCE OF E", t->syntaxText.value_or(""));
  ASSERT_NE(nullptr, t->attachedType) << "the last SEQUENCE type attaches to the definition before it";
  // Members keep their name and base type only; the (SIZE(4)) of e2 is dropped.
  EXPECT_EQ((std::vector<std::string>{"e1 INTEGER", "e2 OCTET STRING"}), t->attachedType->sequenceMembers);
}

TEST(Parser, TypeAssignmentErrors) {
  struct Case {
    std::string definitions;
    std::string console;
  } cases[] = {
      // Reported once the look-ahead after the type is read: here END on the next line.
      {"Foo ::= Bar", messageAt(3, 201, {"Bar"})},
      {"S ::= INTEGER { a(1) }\nS ::= INTEGER { a(2) }", messageAt(4, 203, {"S"})},
      {"S ::= INTEGER\nS ::= Counter", messageAt(4, 203, {"S"})},
      {"T ::= TEXTUAL-CONVENTION DESCRIPTION \"x\"", messageAt(2, 139, {"DESCRIPTION"})},
      {"T ::= TEXTUAL-CONVENTION STATUS current SYNTAX INTEGER", messageAt(2, 140, {"SYNTAX"})},
      {"T ::= TEXTUAL-CONVENTION STATUS current DESCRIPTION \"d\" ::=", messageAt(2, 141, {"::="})},
      {"T ::= SEQUENCE INTEGER", messageAt(2, 200, {"INTEGER"})},
      {"T ::= ACCESS", messageAt(2, 202, {"ACCESS"})},
  };
  for (const Case& c : cases) {
    ParseOutcome outcome = parseText(inModule(c.definitions));
    EXPECT_FALSE(outcome.modules.has_value()) << c.definitions;
    EXPECT_EQ(c.console, outcome.console) << c.definitions;
  }
}

// Without blanks, the tokenizer must still part the name, the "::=" and what follows. The three
// forms cover "::=" joined to the name before it, to the words on both sides, and to a keyword and
// a brace.
TEST(Parser, AssignmentWrittenAgainstTheName) {
  ParseOutcome outcome = parseText(inModule(
      "t OBJECT-TYPE SYNTAX SEQUENCE OF E ACCESS not-accessible STATUS mandatory ::= { a 1 }\n"
      "E::= SEQUENCE { e1 INTEGER }\n"
      "State::=INTEGER { up(1) }\n"
      "n OBJECT IDENTIFIER::={ a 2 }"));
  ASSERT_TRUE(outcome.modules.has_value()) << outcome.console;
  EXPECT_EQ(std::vector<std::string>{"e1 INTEGER"}, find(outcome.modules->front(), "t")->attachedType->sequenceMembers);
  // Only State is counted: E is a SEQUENCE type, so it ends up attached to t and not in the table.
  ASSERT_EQ(1u, outcome.types.size());
  EXPECT_EQ("State", outcome.types[0].name);
  EXPECT_EQ(2, find(outcome.modules->front(), "n")->subid);
}

// The base modules define the macros' notation and the base types in ASN.1 that has no
// record here; they are skipped, and the object identifiers around them kept.
TEST(Parser, MacroDefinitionsAndAsn1TypesAreSkipped) {
  // The macro bodies hold "::=", braces and quoted quotation marks that would fail as definitions,
  // so they must be passed over up to their END. org and dod stand on either side of the skipped
  // parts to show that parsing picks up again at the right token.
  ParseOutcome outcome = parseText(inModule(
      "OBJECT-TYPE MACRO ::=\nBEGIN\n"
      "    TYPE NOTATION ::= \"SYNTAX\" Syntax \"MAX-ACCESS\" Access\n"
      "    VALUE NOTATION ::= value(VALUE ObjectName)\n"
      "    Syntax ::= type(ObjectSyntax) | \"BITS\" \"{\" Kibbles \"}\"\n"
      "    Text ::= \"\"\"\" string \"\"\"\"\n"
      "END\n"
      "org OBJECT IDENTIFIER ::= { iso 3 }\n"
      "Notation MACRO ::= BEGIN Foo ::= \"x\" END\n"
      "ObjectName ::= OBJECT IDENTIFIER\n"
      "ObjectSyntax ::= CHOICE { simple SimpleSyntax, -- note\n wide CHOICE { a IpAddress } }\n"
      "Integer32 ::= [UNIVERSAL 2] IMPLICIT INTEGER (-2147483648..2147483647)\n"
      "NetworkAddress ::= CHOICE { internet IpAddress }\n"
      "Counter64 ::= [APPLICATION 6]\n IMPLICIT INTEGER (0..18446744073709551615)\n"
      "Float ::= [APPLICATION 8] IMPLICIT OCTET STRING (SIZE (4))\n"
      "Opaque ::= [APPLICATION 4] -- double-wrapped\n  IMPLICIT OCTET STRING\n"
      "dod OBJECT IDENTIFIER ::= { org 6 }"));
  ASSERT_TRUE(outcome.modules.has_value()) << outcome.console;
  EXPECT_EQ("", outcome.console);
  // dod still hangs under org although the skipped types stand between them, and no skipped
  // definition leaves a record.
  EXPECT_EQ((std::vector<std::string>{"org<iso.3>#4", "dod<org.6>#4"}), summary(outcome.modules->front()));
  // A tagged type under a name of its own is the type behind the tag; the base types and the
  // CHOICE types get no entry.
  ASSERT_EQ(2u, outcome.types.size());
  EXPECT_EQ("ObjectName", outcome.types[0].name);
  EXPECT_EQ("Float", outcome.types[1].name);
  EXPECT_EQ(OCTET_STRING, outcome.types[1].syntaxKind);
  EXPECT_EQ("(SIZE(4))", outcome.types[1].restriction.value_or(""));
  // The trace shows which way each type went. A tagged base type is read like any other, so it
  // writes its syntax record and then a skipped record; a CHOICE writes only the skipped one;
  // Float writes only its syntax, because it is kept. An absent restriction is printed as (null).
  EXPECT_EQ("#-MODULENAME: TEST-MIB\n\n"
            "#-SKIPPED_MACRO: OBJECT-TYPE\n\n"
            "#-SKIPPED_MACRO: Notation\n\n"
            "#-OBJECT_SYNTAX: OBJECT IDENTIFIER (null)\n"
            "#-SKIPPED_TYPE: ObjectSyntax\n\n"
            "#-OBJECT_SYNTAX: INTEGER  (-2147483648..2147483647)\n"
            "#-SKIPPED_TYPE: Integer32\n\n"
            "#-SKIPPED_TYPE: NetworkAddress\n\n"
            "#-OBJECT_SYNTAX: INTEGER  (0..18446744073709551615)\n"
            "#-SKIPPED_TYPE: Counter64\n\n"
            "#-OBJECT_SYNTAX: OCTET STRING (SIZE(4))\n"
            "#-OBJECT_SYNTAX: OCTET STRING (null)\n"
            "#-SKIPPED_TYPE: Opaque\n\n",
            outcome.trace);
}

TEST(Parser, SkippedDefinitionsStillReportTheirErrors) {
  struct Case {
    std::string text;
    std::string console;
  } cases[] = {
      {inModule("OBJECT-TYPE MACRO BEGIN END"), messageAt(2, 137, {"BEGIN"})},
      {inModule("Foo MACRO ::= START END"), messageAt(2, 138, {"START"})},
      {"A DEFINITIONS ::= BEGIN\nOBJECT-TYPE MACRO ::= BEGIN\nTYPE NOTATION ::= x\n", messageAt(4, 118)},
      {inModule("Counter32 ::= [APPLICATION 1"), messageAt(4, 118)},  // the tag runs on past END
      {inModule("T ::= CHOICE INTEGER"), messageAt(2, 201, {"CHOICE"})},
      {"A DEFINITIONS ::= BEGIN\nT ::= CHOICE { a INTEGER,\n", messageAt(3, 118)},
      // A keyword heading anything else is still no definition, reported where it stands.
      {inModule("OBJECT-TYPE\n\nfoo"), messageAt(2, 114, {"OBJECT-TYPE"})},
      {inModule("Counter32 OBJECT-TYPE"), messageAt(2, 114, {"Counter32"})},
      {inModule("OBJECT-TYPE ::= INTEGER"), messageAt(2, 114, {"OBJECT-TYPE"})},
      // So is a macro definition outside a module.
      {"Foo MACRO ::= BEGIN END\n", messageAt(1, 117, {"MACRO"})},
      // The list of a SEQUENCE type running into the end of the file.
      {"A DEFINITIONS ::= BEGIN\nT ::= SEQUENCE { a INTEGER,\n", messageAt(3, 118)},
  };
  for (const Case& c : cases) {
    ParseOutcome outcome = parseText(c.text);
    EXPECT_FALSE(outcome.modules.has_value()) << c.text;
    EXPECT_EQ(c.console, outcome.console) << c.text;
  }
}

TEST(Parser, ListReadersWarnAndFail) {
  // INDEX comes last in the head so that each row supplies just the list; the loop adds the value
  // after it.
  const std::string head = "x OBJECT-TYPE SYNTAX INTEGER ACCESS read-only STATUS mandatory INDEX ";
  // Messages 130 to 132, for an absent or extra comma, are warnings: the items are kept and the
  // parse succeeds. Message 127 is an error, given when another item follows the IMPLIED one.
  // IMPLIED stays part of its item's text, and a quoted item loses its quotation marks but keeps
  // its inner blank.
  struct Case {
    std::string index;
    std::string console;
    std::vector<std::string> items;  // empty: the parse fails
  } cases[] = {
      {"{ a, b }", "", {"a", "b"}},
      {"{ a b }", messageAt(2, 130, {"b"}), {"a", "b"}},
      {"{ , a }", messageAt(2, 131, {","}), {"a"}},
      {"{ a, }", messageAt(2, 132, {"}"}), {"a"}},
      {"{ IMPLIED a }", "", {"IMPLIED a"}},
      // The failed list leaves nothing for the macro, which then misses its "::=".
      {"{ IMPLIED a, b }", messageAt(2, 127) + messageAt(2, 150, {","}), {}},
      {"{ \"two words\" , c }", "", {"two words", "c"}},
  };
  for (const Case& c : cases) {
    ParseOutcome outcome = parseText(inModule(head + c.index + " ::= { a 1 }"));
    EXPECT_EQ(c.console, outcome.console) << c.index;
    if (c.items.empty()) {
      EXPECT_FALSE(outcome.modules.has_value()) << c.index;
    } else {
      ASSERT_TRUE(outcome.modules.has_value()) << c.index;
      EXPECT_EQ(c.items, find(outcome.modules->front(), "x")->index) << c.index;
    }
  }
}

TEST(Parser, EnumerationsAndTheirErrors) {
  // Numbers may repeat within a list, may be negative, and may be hexadecimal: 'ff'h is 15 * 16 +
  // 15 = 255. Message 208 carries the joined text between the parentheses, which is empty for "(
  // )" and "1 2" when two numbers stand there.
  struct Case {
    std::string numbers;
    std::string console;
    std::vector<NamedNumber> items;
  } cases[] = {
      {"{ up(1), down(2) }", "", {{1, "up"}, {2, "down"}}},
      {"{ up(1),down(2),testing(3)}", "", {{1, "up"}, {2, "down"}, {3, "testing"}}},
      {"{ up (1) , down (1)}", "", {{1, "up"}, {1, "down"}}},
      // White space between the parentheses and the number is white space.
      {"{ notApplicable ( 0), up( 1 ), down (2 ),x(\n3\n) }", "",
       {{0, "notApplicable"}, {1, "up"}, {2, "down"}, {3, "x"}}},
      {"{ neg( -1 ), hex( 'ff'h) }", "", {{-1, "neg"}, {255, "hex"}}},
      {"{ up 1 }", messageAt(2, 207, {"1"}), {}},
      {"{ up(x) }", messageAt(2, 208, {"x"}), {}},
      {"{ up( ) }", messageAt(2, 208, {""}), {}},
      {"{ up( 1 2 ) }", messageAt(2, 208, {"1 2"}), {}},
      {"{ up(1 }", messageAt(2, 209, {"}"}), {}},
      {"{ up( 1 down(2) }", messageAt(2, 209, {"down(2)"}), {}},
      {"{ up(1) ACCESS", messageAt(2, 206, {"ACCESS"}), {}},
  };
  for (const Case& c : cases) {
    ParseOutcome outcome = parseText(inModule("T ::= INTEGER " + c.numbers));
    EXPECT_EQ(c.console, outcome.console) << c.numbers;
    // The items are compared only for rows without a message; for the others the console text is
    // the whole check.
    if (c.console.empty()) {
      ASSERT_EQ(1u, outcome.types.size()) << c.numbers;
      EXPECT_EQ(c.items, outcome.types[0].enumerations) << c.numbers;
    }
  }
  ParseOutcome eof = parseText("A DEFINITIONS ::= BEGIN\nT ::= INTEGER { up(1),");
  EXPECT_EQ(messageAt(2, 210), eof.console);
}

// An SMIv1 trap names an enterprise and a number but no parent node, so the parser has to supply
// one. The cases cover a standard trap, an enterprise without a node for number 0, and one that
// already has such a node.
TEST(Parser, SmiV1TrapsGetTheirParentNodes) {
  const std::string trap = " TRAP-TYPE ENTERPRISE ";
  ParseOutcome outcome = parseText(inModule(
      "coldStart" + trap + "snmp DESCRIPTION \"c\" ::= 0\n"
      "myTrap" + trap + "snmp ::= 0\n"
      "fooTrap" + trap + "foo ::= 3\n"
      "barNode OBJECT IDENTIFIER ::= { bar 0 }\n"
      "barTrap" + trap + "bar ::= 4\n"
      "fooTrap2" + trap + "foo ::= 5"));
  ASSERT_TRUE(outcome.modules.has_value()) << outcome.console;
  // coldStart becomes snmpTraps.1, its number 0 raised by one, while myTrap with the same
  // enterprise and number gets a made-up node under snmp. foo's node is made once, before fooTrap,
  // and serves fooTrap2 as well. bar needs none: barNode is already bar.0, so barTrap hangs under
  // it.
  EXPECT_EQ((std::vector<std::string>{"coldStart<snmpTraps.1>#41", "snmp_Brightdeck_v1traps_<snmp.0>#0",
                                      "myTrap<snmp_Brightdeck_v1traps_.0>#41", "foo_Brightdeck_v1traps_<foo.0>#0",
                                      "fooTrap<foo_Brightdeck_v1traps_.3>#41", "barNode<bar.0>#4",
                                      "barTrap<barNode.4>#41", "fooTrap2<foo_Brightdeck_v1traps_.5>#41"}),
            summary(outcome.modules->front()));
  EXPECT_EQ("snmp", outcome.modules->front().definitions[0].enterprise) << "the enterprise as written stays";
}

TEST(Parser, SyntaxRecordsAreTraced) {
  ParseOutcome outcome = parseText(inModule(
      "x OBJECT-TYPE SYNTAX INTEGER { up(1), down(2) } ACCESS read-only STATUS current\n"
      "  DESCRIPTION \"d\" ::= { a 1 }\n"
      "y OBJECT-TYPE SYNTAX OCTET STRING (SIZE (4)) ACCESS read-only STATUS current ::= { a 2 }\n"
      "z OBJECT-TYPE SYNTAX Unknown ACCESS read-only STATUS current ::= { a 3 }"));
  ASSERT_TRUE(outcome.modules.has_value()) << outcome.console;
  // Records follow the order of the clauses, and a clause that is not written leaves no line, as
  // with the description of y. The named numbers of x are written token by token, which gives the
  // two blanks after the brace, while the restriction of y appears without white space.
  EXPECT_EQ("#-MODULENAME: TEST-MIB\n\n"
            "#-START_OBJECTNAME: x\n#-OBJECT_SYNTAX: INTEGER {  up(1), down(2) }\n#-OBJECT_ACCESS: read-only\n"
            "#-OBJECT_STATUS: current\n#-OBJECT_DESCRIPTION: \"d\"\n#-OBJECT_OID: a 1\n#-END_OBJECTNAME: x\n\n"
            "#-START_OBJECTNAME: y\n#-OBJECT_SYNTAX: OCTET STRING (SIZE(4))\n#-OBJECT_ACCESS: read-only\n"
            "#-OBJECT_STATUS: current\n#-OBJECT_OID: a 2\n#-END_OBJECTNAME: y\n\n"
            "#-START_OBJECTNAME: z\n#-OBJECT_SYNTAX: Unknown\n#-OBJECT_ACCESS: read-only\n"
            "#-OBJECT_STATUS: current\n#-OBJECT_OID: a 3\n#-END_OBJECTNAME: z\n\n",
            outcome.trace);
  const MibObject* z = find(outcome.modules->front(), "z");
  // An unknown type name in an object's SYNTAX is no error: it is kept as a label with its text.
  // In a type assignment the same thing stops the parse with message 201.
  EXPECT_EQ(LABEL, z->syntaxKind);
  EXPECT_EQ("Unknown", z->syntaxText.value_or(""));
}

}  // namespace
}  // namespace mibc
