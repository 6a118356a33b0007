// The MIB module parser: reads a whole file through the tokenizer and builds its modules'
// definition records, its named types, and (in the main pass) the run's import list.
//
// It checks the grammar and stops at the first error, which it reports with its catalogue
// message; warnings do not stop it. It does not check references between definitions. The
// clause readers are public: the macro readers and the tests use them.
#ifndef QV_MIBC_PARSER_H_
#define QV_MIBC_PARSER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "mibc/diagnostics.h"
#include "mibc/mib_object.h"
#include "mibc/registration_path.h"
#include "mibc/tokenizer.h"
#include "mibc/trace_records.h"

namespace mibc {

enum PassMode { MAIN_PASS, IMPORT_PASS };

// What readList reads.
enum ListMode { PLAIN_LIST, DEFVAL_LIST, SEQUENCE_LIST };

class MibParser {
 public:
  // The most components a registration value may have.
  static constexpr int kMaxOidComponents = 16;

  // None of the pointers is owned. types gathers the file's named types; imports gets the
  // main file's FROM clauses (only in MAIN_PASS).
  MibParser(Tokenizer* tokenizer, Diagnostics* diagnostics, TraceRecords* trace, TypeTable* types,
            ImportList* imports, PassMode mode);

  // Parses the whole input; returns its modules, or nothing after an error (the named types
  // read so far stay in the table). Sets the line number to 1 first.
  std::optional<std::vector<MibModule>> parse();

  // --- Clause readers. The current token is the look-ahead: each reader leaves the token
  // after its clause there. ---

  // The current token's kind and text.
  TokenKind token() const { return token_; }
  const std::string& tokenText() const { return text_; }
  // Reads the next token into the look-ahead.
  TokenKind next(int flags = 0);

  std::optional<std::vector<std::string>> readList(int flags, ListMode mode);
  // Reads a restriction ("(SIZE (0..255))") if one follows, keeping it in record when that is
  // not null; returns it without white space, or none, as it stays until the next call.
  const std::optional<std::string>& readRestriction(MibObject* record);
  // Reads named numbers after their "{"; traceTokens writes the INTEGER syntax record's tokens.
  TokenKind readEnumeration(std::vector<NamedNumber>* list, bool traceTokens = false);
  int readOidValue(std::vector<OidComponent>* entries, int max);
  // Completes an object identifier component whose parenthesised number came in pieces
  // ("org(", "3", ")"): the tokens up to the closing parenthesis join *text, without the
  // blanks between them. False after reporting 198 when the value ends first.
  bool joinParenthesised(std::string* text);
  // Reads a SYNTAX type into record (which may be null); without startWithCurrent it first
  // reads a token with TF_PARENS.
  bool parseSyntax(MibObject* record, bool startWithCurrent);

  // --- Macro readers: one per macro. Each takes the definition name, reads the macro's
  // clauses after its keyword, and returns its records (most macros one, OBJECT IDENTIFIER a
  // chain), or none after reporting an error. ---

  std::optional<std::vector<MibObject>> readObjectType(const std::string& name);
  std::optional<std::vector<MibObject>> readObjectIdentifier(const std::string& name);
  std::optional<std::vector<MibObject>> readTrapType(const std::string& name);
  std::optional<std::vector<MibObject>> readNotificationType(const std::string& name);
  std::optional<std::vector<MibObject>> readModuleIdentity(const std::string& name);
  std::optional<std::vector<MibObject>> readObjectIdentity(const std::string& name);
  std::optional<std::vector<MibObject>> readObjectGroup(const std::string& name);
  std::optional<std::vector<MibObject>> readNotificationGroup(const std::string& name);
  std::optional<std::vector<MibObject>> readModuleCompliance(const std::string& name);
  std::optional<std::vector<MibObject>> readAgentCapabilities(const std::string& name);

 private:
  // A list of one record of the kind, made where it is returned (a record is large, and each
  // move of it costs as much as a good part of reading it), in the room of the list of the
  // definition registered last.
  std::optional<std::vector<MibObject>> oneRecord(int kind);
  // Reports message id with the current token's text.
  void reportWithToken(int id);
  // Reads the macro a definition name is followed by; none after an error.
  std::optional<std::vector<MibObject>> readMacro(const std::string& name);
  // Gives the head record its registration value when it has none yet, and appends the
  // records to the current module. False after an error.
  bool registerDefinition(std::string name, std::vector<MibObject> records);
  // Reads "Name ::= ..." after its "::="; false after an error. The assignment of a base
  // type (name is its keyword) is read but neither kept nor checked against the table.
  bool readTypeAssignment(const std::string& name, bool baseType);
  // Skips a macro definition "MACRO ::= BEGIN ... END" after its MACRO; false after an error.
  bool skipMacro(const std::string& name);
  // Skips a type's tag ("[APPLICATION 1]") and IMPLICIT or EXPLICIT after it, leaving the
  // type's first token (read with TF_PARENS); false after an error.
  bool skipTag();
  // Skips "CHOICE { ... }" after CHOICE and reads the token after it; false after an error.
  bool skipChoice(const std::string& name);
  // After a type name in a SYNTAX: reads a list of named numbers if one follows; they
  // replace the type's (of kind typeKind) in record. False after an error.
  bool readNamedNumbersOfType(MibObject* record, int typeKind);
  // Adds the named type of a type assignment's record, which it takes apart.
  bool addType(MibObject&& record);
  // Reads an IMPORTS or EXPORTS clause after its keyword; false after an error.
  bool readImports();
  // Moves records to the end of the current module's definitions, each numbered node only
  // the first time the module needs it, and empties the list.
  void appendDefinitions(std::vector<MibObject>& records);
  // Gives SMIv1 traps of the current module their parent nodes.
  void fixTraps(MibModule* module);
  // Reads "STATUS value DESCRIPTION text [REFERENCE text]" after a statement macro's keyword
  // (or its earlier clauses), keeping the text in *description when that is not null. Reports
  // the missing keyword's message and returns false.
  bool readStatusAndDescription(int missingStatus, int missingDescription, std::optional<std::string>* description);
  // Reads annotation comments up to "::=" after a trap's or notification's description.
  void readAnnotations(MibObject* record);
  // Returns whether the current token is a status value (mandatory or current, optional,
  // obsolete, deprecated).
  bool isStatusValue() const;
  // Reads a quoted text and drops it (a failed read is reported but is no error).
  void dropQuotedText();

  std::vector<MibModule>* modules_ = nullptr;
  bool inModule_ = false;
  bool moduleHasTraps_ = false;
  int startLine_ = 0;
  std::vector<std::string> pendingSymbols_;
  // The numbered nodes the current module holds already.
  std::unordered_set<std::string> numberedNodes_;
  // The components of the registration value last read; the room stays from value to value.
  std::vector<OidComponent> components_;
  // An emptied list of records whose room the next definition's records take.
  std::vector<MibObject> spareRecords_;
  // The restriction last read (its room stays from one to the next).
  std::optional<std::string> restriction_;
  Tokenizer* tokenizer_;
  Diagnostics* diagnostics_;
  TraceRecords* trace_;
  TypeTable* types_;
  ImportList* imports_;
  PassMode mode_;
  TokenKind token_ = END_OF_FILE;
  std::string text_;
};

}  // namespace mibc

#endif  // QV_MIBC_PARSER_H_
