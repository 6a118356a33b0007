// The environment table the client sends with every command.
//
// The server runs the command with this table as its environment, so it carries the
// caller's variables and, always, the three entries that tell the server how to talk to
// the caller's console: "LOCALE" (a language code such as en), "ENCODING" (a Java charset
// name such as Cp1252 or UTF-8) and "LINE_END". The table is built in steps, each one
// overwriting entries of the same name:
//
//   1. the process's variables                       addProcessVariables
//   2. the user's locale and the console's line end  applyLocaleDefaults
//   3. the working directory and the configuration   applyConfigSettings
//   4. the "--env" pairs of the command line         applyEnvOverrides
//   5. the "RUNELANG" variable                       applyLanguageVariable
//   6. server spellings of locale and encoding       mapLocaleAndEncoding
//
// composeEnvironment runs them in that order on given inputs; the client gathers the
// inputs from its host.
#ifndef QV_RCMD_ENVIRONMENT_TABLE_H_
#define QV_RCMD_ENVIRONMENT_TABLE_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rcmdclient {

// Names to values, ordered by the bytes of the names.
using EnvironmentTable = std::map<std::string, std::string>;

// A locale name split into its language part and its encoding.
struct LocaleParts {
  std::string locale;                  // before the first "."
  std::optional<std::string> encoding;  // after the first "." up to any "@"; none without "."
};

// Splits a locale name such as de_DE.1252@euro into de_DE and 1252. Without a ".", an "@"
// and its tail are cut from the locale part instead (sr_RS@latin gives sr_RS).
LocaleParts splitLocaleName(const std::string& name);

// Step 1: adds every text NAME=value with a non-empty name. Texts without "=", or starting
// with one (Windows keeps per-drive directories so), are no variables and are skipped.
void addProcessVariables(const std::vector<std::string>& texts, EnvironmentTable* table);

// Step 2: sets "LOCALE" and "ENCODING" from the name of the user's character locale
// (English_United States.1252, en_US.UTF-8, C ...) and "LINE_END" to CR LF. The C (or POSIX)
// locale counts as en_US; a name without encoding counts as UTF-8.
void applyLocaleDefaults(const std::string& localeName, EnvironmentTable* table);

// Step 3: sets "CWD" to currentDirectory with a trailing separator (left out when the
// directory is unknown), then every "LINE_END", "LOCALE" and "ENCODING" entry of the
// configuration words, in file order.
void applyConfigSettings(const std::optional<std::string>& currentDirectory,
                         const std::vector<std::string>& configWords, EnvironmentTable* table);

// Step 4: sets every pair of overrides.
void applyEnvOverrides(const std::map<std::string, std::string>& overrides, EnvironmentTable* table);

// Step 5: when the "RUNELANG" value is given, its non-empty locale part sets "LOCALE" and
// its non-empty encoding part sets "ENCODING".
void applyLanguageVariable(const std::optional<std::string>& runeLang, EnvironmentTable* table);

// Step 6: turns "LOCALE" into its language (the part before any "_"), with the Windows
// language names English, Japanese, French, Italian, German, Spanish and Chinese as their
// two-letter codes; turns the Windows code pages 1252, 932 and 936 into the charset names
// Cp1252, MS932 and MS936. Other values stay as they are.
void mapLocaleAndEncoding(EnvironmentTable* table);

// Everything the table is built from.
struct EnvironmentInputs {
  std::vector<std::string> processVariables;          // "NAME=value" texts
  std::string localeName;                             // the user's character locale
  std::optional<std::vector<std::string>> configWords;  // none: the file did not open
  std::optional<std::string> currentDirectory;        // none: it could not be read
  std::map<std::string, std::string> overrides;       // the "--env" pairs
  std::optional<std::string> runeLang;                // none: "RUNELANG" is not set
};

// Returns the table built from inputs by the six steps in order. The configuration step
// runs only when the configuration file opened.
EnvironmentTable composeEnvironment(const EnvironmentInputs& inputs);

}  // namespace rcmdclient

#endif  // QV_RCMD_ENVIRONMENT_TABLE_H_
