/*
 * Builds the environment table by handing one map through a chain of functions that overwrite by
 * key, so the last writer of a name decides its value. Locale and encoding travel through the
 * chain in whatever spelling their source used, and are translated once, at the end. Both the
 * host's locale name and the language variable are taken apart by the same splitter, but the
 * callers treat an empty part differently.
 */
#include "rcmd/environment_table.h"

#include <string_view>

#include "platform/paths.h"
#include "rcmd/config_file.h"

namespace rcmdclient {

namespace {

const char kLocale[] = "LOCALE";
const char kEncoding[] = "ENCODING";
const char kLineEnd[] = "LINE_END";

// Folds just A to Z, so the result does not depend on the C locale in force. Equal length is
// required first, which keeps "Englishman" from matching "English" and makes each index valid in
// both texts.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

struct Mapping {
  const char* from;
  const char* to;
};

// Windows names its locales by language name; the server wants the language code.
constexpr Mapping kLanguageCodes[] = {
    {"English", "en"}, {"Japanese", "ja"}, {"French", "fr"}, {"Italian", "it"},
    {"German", "de"},  {"Spanish", "es"},  {"Chinese", "zh"},
};

// Windows names its encodings by code page number; the server wants Java's charset name.
constexpr Mapping kCharsetNames[] = {{"1252", "Cp1252"}, {"932", "MS932"}, {"936", "MS936"}};

}  // namespace

// An encoding that is present but empty differs from none: "es." gives an empty encoding, "es"
// gives none.
LocaleParts splitLocaleName(const std::string& name) {
  LocaleParts parts;
  const size_t dot = name.find('.');
  if (dot == std::string::npos) {
    parts.locale = name.substr(0, name.find('@'));
  } else {
    parts.locale = name.substr(0, dot);
    const std::string rest = name.substr(dot + 1);
    parts.encoding = rest.substr(0, rest.find('@'));
  }
  return parts;
}

void addProcessVariables(const std::vector<std::string>& texts, EnvironmentTable* table) {
  for (const std::string& text : texts) {
    // The first equals sign splits, so "A=b=c" sets A to "b=c". If a name occurs twice, the later
    // text wins.
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    (*table)[text.substr(0, eq)] = text.substr(eq + 1);
  }
}

void applyLocaleDefaults(const std::string& localeName, EnvironmentTable* table) {
  LocaleParts parts = splitLocaleName(localeName);
  // The C locale speaks English. POSIX hosts also name it POSIX, and pair it with an
  // encoding (C.UTF-8).
  if (parts.locale == "C" || parts.locale == "POSIX") parts.locale = "en_US";
  (*table)[kLocale] = parts.locale;
  (*table)[kEncoding] = parts.encoding.value_or("UTF-8");
  (*table)[kLineEnd] = "\r\n";
}

void applyConfigSettings(const std::optional<std::string>& currentDirectory,
                         const std::vector<std::string>& configWords, EnvironmentTable* table) {
  if (currentDirectory) {
    std::string cwd = *currentDirectory;
    // The empty test must come first, because back() on an empty string is undefined. A root
    // directory already ends in the separator and stays as it is.
    if (cwd.empty() || cwd.back() != platform::kDirSeparator) cwd.push_back(platform::kDirSeparator);
    (*table)["CWD"] = cwd;
  }
  for (const std::string& word : configWords) {
    // The presence of the key decides, not its content, so "ENCODING=" stores an empty encoding.
    // Locale and encoding are stored raw and translated by the last step.
    if (std::optional<std::string> value = keyedValue(word, kLineEndKey)) (*table)[kLineEnd] = lineEndValue(*value);
    if (std::optional<std::string> value = keyedValue(word, kLocaleKey)) (*table)[kLocale] = *value;
    if (std::optional<std::string> value = keyedValue(word, kEncodingKey)) (*table)[kEncoding] = *value;
  }
}

void applyEnvOverrides(const std::map<std::string, std::string>& overrides, EnvironmentTable* table) {
  // Values go in verbatim: unlike a configured "LINE_END", one given here does not have its
  // escapes turned into control characters.
  for (const auto& [name, value] : overrides) (*table)[name] = value;
}

void applyLanguageVariable(const std::optional<std::string>& runeLang, EnvironmentTable* table) {
  if (!runeLang) return;
  const LocaleParts parts = splitLocaleName(*runeLang);
  // Empty parts are skipped so that the variable can change one entry alone: ".UTF-16" leaves the
  // locale, "es." leaves the encoding.
  if (!parts.locale.empty()) (*table)[kLocale] = parts.locale;
  if (parts.encoding && !parts.encoding->empty()) (*table)[kEncoding] = *parts.encoding;
}

void mapLocaleAndEncoding(EnvironmentTable* table) {
  std::string& locale = (*table)[kLocale];
  // Without an underscore, find gives npos and the whole text is kept. "German_Germany" becomes
  // "German" here and "de" in the loop.
  locale = locale.substr(0, locale.find('_'));
  for (const Mapping& m : kLanguageCodes) {
    if (equalsIgnoringCase(locale, m.from)) {
      locale = m.to;
      break;
    }
  }
  std::string& encoding = (*table)[kEncoding];
  for (const Mapping& m : kCharsetNames) {
    if (encoding == m.from) {
      encoding = m.to;
      break;
    }
  }
}

EnvironmentTable composeEnvironment(const EnvironmentInputs& inputs) {
  EnvironmentTable table;
  addProcessVariables(inputs.processVariables, &table);
  applyLocaleDefaults(inputs.localeName, &table);
  // Without configuration words the working directory is not written either, so a "CWD" among the
  // process's variables survives.
  if (inputs.configWords) applyConfigSettings(inputs.currentDirectory, *inputs.configWords, &table);
  applyEnvOverrides(inputs.overrides, &table);
  applyLanguageVariable(inputs.runeLang, &table);
  // Must stay last, since any earlier step may bring in a host spelling; "Japanese_Japan.932" from
  // the language variable still has to become "ja" and "MS932".
  mapLocaleAndEncoding(&table);
  return table;
}

}  // namespace rcmdclient
