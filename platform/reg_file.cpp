#include "platform/reg_file.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace platform {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

struct RootName {
  RegistryRoot root;
  const char* longName;
  const char* shortName;
};

// In RegistryRoot order, so that registryRootName can index it.
constexpr RootName kRootNames[] = {
    {RegistryRoot::kLocalMachine, "HKEY_LOCAL_MACHINE", "HKLM"},
    {RegistryRoot::kCurrentUser, "HKEY_CURRENT_USER", "HKCU"},
    {RegistryRoot::kUsers, "HKEY_USERS", "HKU"},
    {RegistryRoot::kClassesRoot, "HKEY_CLASSES_ROOT", "HKCR"},
    {RegistryRoot::kCurrentConfig, "HKEY_CURRENT_CONFIG", "HKCC"},
};

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool startsWithIgnoringCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equalsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = asciiLower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads 1 to maxDigits hexadecimal digits, the whole of s, into *value.
bool parseHexNumber(std::string_view s, size_t maxDigits, uint32_t* value) {
  if (s.empty() || s.size() > maxDigits) return false;
  uint32_t v = 0;
  for (char c : s) {
    int d = hexDigit(c);
    if (d < 0) return false;
    v = v << 4 | static_cast<uint32_t>(d);
  }
  *value = v;
  return true;
}

void appendUtf8(uint32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | cp >> 6));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | cp >> 12));
    out->push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | cp >> 18));
    out->push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Appends the UTF-8 form of the UTF-16LE bytes to *out. An odd byte count or an unpaired
// surrogate fails: either means the bytes are not UTF-16 text, and guessing would hand
// callers text that no Windows machine would have produced. Code units of zero become
// NUL bytes, since string data carries its terminators inside it.
bool utf16LeToUtf8(std::string_view bytes, std::string* out, std::string* err) {
  auto unitAt = [&](size_t i) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
  };
  // The odd byte, if any, is reported after the rest, so that a file's message names its
  // last line.
  const size_t end = bytes.size() - bytes.size() % 2;
  for (size_t i = 0; i < end; i += 2) {
    uint32_t unit = unitAt(i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 2 < end) {
      uint32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
        i += 2;
        continue;
      }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      *err = "unpaired UTF-16 surrogate";
      return false;
    }
    appendUtf8(unit, out);
  }
  if (end != bytes.size()) {
    *err = "UTF-16 text of an odd number of bytes";
    return false;
  }
  return true;
}

// Returns the length of the well-formed UTF-8 sequence at text[i] and sets *cp to its code
// point, or returns 0 when none starts there (a stray continuation byte, a truncated or
// overlong sequence, a surrogate, or beyond U+10FFFF).
size_t utf8SequenceAt(std::string_view text, size_t i, uint32_t* cp) {
  const auto byteAt = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(text[k])); };
  const uint32_t lead = byteAt(i);
  if (lead < 0x80) {
    *cp = lead;
    return 1;
  }
  size_t length = 0;
  uint32_t least = 0;  // the smallest code point of that length; below it is overlong
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    least = 0x10000;
  } else {
    return 0;
  }
  uint32_t value = lead & (0x7Fu >> length);
  if (i + length > text.size()) return 0;
  for (size_t k = i + 1; k < i + length; ++k) {
    if ((byteAt(k) & 0xC0) != 0x80) return 0;
    value = value << 6 | (byteAt(k) & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *cp = value;
  return length;
}

// Returns the character at text[i] and stores its length in *length: the code point of a
// well-formed UTF-8 sequence, or else the byte's own value as a Latin-1 character (what
// narrow text written in another character set most likely meant).
uint32_t characterAt(std::string_view text, size_t i, size_t* length) {
  uint32_t cp;
  *length = utf8SequenceAt(text, i, &cp);
  if (*length != 0) return cp;
  *length = 1;
  return static_cast<unsigned char>(text[i]);
}

bool isUtf8(std::string_view text) {
  uint32_t cp;
  for (size_t i = 0; i < text.size();) {
    const size_t n = utf8SequenceAt(text, i, &cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Returns the UTF-16LE form of narrow text. A byte that starts no well-formed UTF-8
// sequence is taken as the Latin-1 character of its value: string data written by a
// caller in another narrow character set still reaches the file, as near to its meaning
// as can be guessed, rather than making the whole registry unwritable.
std::string utf8ToUtf16Le(std::string_view text) {
  std::string bytes;
  const auto appendUnit = [&](uint32_t unit) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  };
  for (size_t i = 0; i < text.size();) {
    size_t n;
    const uint32_t cp = characterAt(text, i, &n);
    i += n;
    if (cp < 0x10000) {
      appendUnit(cp);
    } else {
      appendUnit(0xD800 + ((cp - 0x10000) >> 10));
      appendUnit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return bytes;
}

std::string lineError(size_t lineNumber, const std::string& message) {
  return "line " + std::to_string(lineNumber) + ": " + message;
}

// Turns the file's bytes into UTF-8 text without a byte-order mark.
bool decodeFileText(const std::string& bytes, std::string* text, std::string* err) {
  std::string_view view(bytes);
  if (view.starts_with("\xFF\xFE")) {
    std::string why;
    if (utf16LeToUtf8(view.substr(2), text, &why)) return true;
    // The text decoded so far ends on the offending line.
    *err = lineError(static_cast<size_t>(std::count(text->begin(), text->end(), '\n')) + 1, why);
    return false;
  }
  if (view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);
  // A stray byte means what it means when the writer meets it, so that a file written
  // elsewhere in a Latin-1 code page names the same keys and values before and after the
  // first write, and a name always reads back as it is looked up.
  *text = asRegFileText(view);
  return true;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Splits a key path at its backslashes.
std::vector<std::string_view> splitPath(std::string_view path) {
  std::vector<std::string_view> names;
  size_t start = 0;
  while (true) {
    size_t end = path.find('\\', start);
    names.push_back(path.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return names;
}

// Reads one file from top to bottom into a tree of its own, so that a failure halfway
// leaves nothing behind.
class Parser {
 public:
  explicit Parser(std::vector<std::string_view> lines) : lines_(std::move(lines)) {}

  bool parse(RegTree* tree, std::string* err) {
    if (lines_.empty() || trimmed(lines_[0]) != kHeader) {
      return fail(0, "the file does not start with \"" + std::string(kHeader) + "\"", err);
    }
    for (index_ = 1; index_ < lines_.size(); ++index_) {
      std::string_view line = trimmed(lines_[index_]);
      bool ok = true;
      if (line.empty() || line.front() == ';') continue;
      if (line.front() == '[') {
        ok = parseSection(line, err);
      } else if (line.front() == '"' || line.front() == '@') {
        ok = parseValue(line, err);
      } else {
        ok = fail(index_, "expected a [key] section, a value or a comment", err);
      }
      if (!ok) return false;
    }
    *tree = std::move(tree_);
    return true;
  }

 private:
  bool fail(size_t index, const std::string& message, std::string* err) {
    *err = lineError(index + 1, message);
    return false;
  }

  bool parseSection(std::string_view line, std::string* err) {
    // A key name may itself contain "]", so only the last character closes the section.
    if (line.size() < 2 || line.back() != ']') return fail(index_, "a section must end with \"]\"", err);
    std::string_view path = line.substr(1, line.size() - 2);
    bool deletion = path.starts_with('-');
    if (deletion) path.remove_prefix(1);
    std::vector<std::string_view> names = splitPath(path);
    RegistryRoot root;
    if (!parseRegistryRoot(names[0], &root)) {
      return fail(index_, "unknown root key \"" + std::string(names[0]) + "\"", err);
    }
    for (size_t i = 1; i < names.size(); ++i) {
      if (names[i].empty()) return fail(index_, "empty key name in \"" + std::string(path) + "\"", err);
    }
    current_ = &tree_.root(root);
    if (!deletion) {
      for (size_t i = 1; i < names.size(); ++i) current_ = current_->addSubKey(names[i]);
      return true;
    }
    // [-KEY] removes the key and everything below it, as if it had never been listed;
    // a key that is not there is no error. Values may not follow: they would belong to
    // the key just removed.
    if (names.size() == 1) return fail(index_, "a root key cannot be deleted", err);
    for (size_t i = 1; current_ != nullptr && i + 1 < names.size(); ++i) {
      current_ = current_->findSubKey(names[i]);
    }
    if (current_ != nullptr) current_->removeSubKey(names.back());
    current_ = nullptr;
    return true;
  }

  // Reads a "..." string that starts at s[0] into *out and leaves s after its closing quote.
  bool parseQuoted(std::string_view* s, std::string* out, const char* what, std::string* err) {
    for (size_t i = 1; i < s->size(); ++i) {
      char c = (*s)[i];
      if (c == '"') {
        s->remove_prefix(i + 1);
        return true;
      }
      if (c == '\\') {
        char next = i + 1 < s->size() ? (*s)[i + 1] : '\0';
        if (next != '\\' && next != '"') {
          return fail(index_, std::string("unknown escape in ") + what + " (only \\\\ and \\\" are known)", err);
        }
        c = next;
        ++i;
      }
      out->push_back(c);
    }
    return fail(index_, std::string("unterminated ") + what, err);
  }

  bool parseValue(std::string_view line, std::string* err) {
    if (current_ == nullptr) return fail(index_, "a value outside a [key] section", err);
    std::string name;
    if (line.front() == '@') {
      line.remove_prefix(1);
    } else if (!parseQuoted(&line, &name, "value name", err)) {
      return false;
    }
    line = trimmed(line);
    if (!line.starts_with('=')) return fail(index_, "expected \"=\" after the value name", err);
    line = trimmed(line.substr(1));

    if (line == "-") {
      current_->removeValue(name);
      return true;
    }
    RegistryValue value;
    if (line.starts_with('"')) {
      if (!parseQuoted(&line, &value.data, "string", err)) return false;
      if (!trimmed(line).empty()) return fail(index_, "text after the closing quote", err);
      value.type = kRegSz;
      value.data.push_back('\0');
    } else if (startsWithIgnoringCase(line, "dword:")) {
      uint32_t number;
      if (!parseHexNumber(line.substr(6), 8, &number)) {
        return fail(index_, "a dword needs 1 to 8 hexadecimal digits", err);
      }
      value.type = kRegDword;
      for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<char>(number >> (8 * i) & 0xFF));
    } else if (startsWithIgnoringCase(line, "hex")) {
      if (!parseHexValue(line.substr(3), &value, err)) return false;
    } else {
      return fail(index_, "unknown value data \"" + std::string(line) + "\"", err);
    }
    current_->setValue(name, std::move(value));
    return true;
  }

  // Reads what follows "hex": ":" or "(N):", then comma-separated bytes over as many lines
  // as trailing backslashes continue it.
  bool parseHexValue(std::string_view rest, RegistryValue* value, std::string* err) {
    const size_t firstIndex = index_;
    uint32_t type = kRegBinary;
    if (rest.starts_with('(')) {
      size_t close = rest.find(')');
      if (close == std::string_view::npos || !parseHexNumber(rest.substr(1, close - 1), 8, &type)) {
        return fail(index_, "hex(N) needs a hexadecimal type number N", err);
      }
      rest.remove_prefix(close + 1);
    }
    if (!rest.starts_with(':')) return fail(index_, "expected \":\" after hex", err);
    rest.remove_prefix(1);
    std::string bytes;
    while (true) {
      rest = trimmed(rest);
      bool continued = rest.ends_with('\\');
      if (continued) rest.remove_suffix(1);
      if (!parseHexBytes(rest, &bytes, err)) return false;
      if (!continued) break;
      if (index_ + 1 == lines_.size()) return fail(index_, "the last line ends with a continuation \"\\\"", err);
      rest = lines_[++index_];
    }
    value->type = type;
    if (type != kRegSz && type != kRegExpandSz && type != kRegMultiSz) {
      value->data = std::move(bytes);
      return true;
    }
    // String types are UTF-16LE in the file and narrow text for the caller. Data that
    // lacks its terminators gets them, so readers can rely on them as RegQueryValueExA's
    // callers rely on the stored ones.
    std::string why;
    if (!utf16LeToUtf8(bytes, &value->data, &why)) return fail(firstIndex, why, err);
    const size_t terminators = type == kRegMultiSz ? 2 : 1;
    while (value->data.size() < terminators ||
           value->data.find_first_not_of('\0', value->data.size() - terminators) != std::string::npos) {
      value->data.push_back('\0');
    }
    return true;
  }

  // Appends the bytes of one line's share of a hex list ("01,ab,ff", a trailing comma
  // allowed) to *bytes.
  bool parseHexBytes(std::string_view s, std::string* bytes, std::string* err) {
    while (!s.empty()) {
      size_t comma = s.find(',');
      std::string_view item = trimmed(s.substr(0, comma));
      uint32_t byte;
      if (!parseHexNumber(item, 2, &byte)) {
        return fail(index_, "bad hex byte \"" + std::string(item) + "\"", err);
      }
      bytes->push_back(static_cast<char>(byte));
      if (comma == std::string_view::npos) break;
      s = trimmed(s.substr(comma + 1));
    }
    return true;
  }

  std::vector<std::string_view> lines_;
  size_t index_ = 0;
  RegTree tree_;
  RegKey* current_ = nullptr;
};

// Lines end in LF alone: the file is kept on a POSIX host, where tools expect that, and the
// parser takes CRLF as well for files that come from Windows.
constexpr std::string_view kLineEnd = "\n";

// Regedit's width: a hex list goes on past this column on a continuation line.
constexpr size_t kHexLineWidth = 80;

void appendQuoted(std::string_view text, std::string* out) {
  out->push_back('"');
  for (char c : text) {
    if (c == '\\' || c == '"') out->push_back('\\');
    out->push_back(c);
  }
  out->push_back('"');
}

void appendHexDigits(uint32_t number, int digits, std::string* out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out->push_back(kDigits[number >> shift & 0xF]);
}

// Returns whether a REG_SZ's data can be written as "text": one text with or without its
// terminator (data stored without one reads back with one, as it would from the hex form),
// nothing the quoted form cannot carry (a NUL, a line break), and UTF-8 as the file is.
bool isQuotableString(const RegistryValue& value) {
  std::string_view data = value.data;
  if (value.type != kRegSz) return false;
  if (data.ends_with('\0')) data.remove_suffix(1);
  return data.find_first_of("\0\r\n"sv) == std::string_view::npos && isUtf8(data);
}

// Appends hex bytes after the value line's lineStart, breaking the line as the registry
// editor does ("xx,\" and two spaces on the next).
void appendHexList(std::string_view bytes, size_t lineStart, std::string* out) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Room for "xx," and the continuation's "\".
    if (out->size() - lineStart + 4 > kHexLineWidth) {
      out->append("\\");
      out->append(kLineEnd);
      lineStart = out->size();
      out->append("  ");
    }
    appendHexDigits(static_cast<unsigned char>(bytes[i]), 2, out);
    if (i + 1 < bytes.size()) out->push_back(',');
  }
}

void appendValue(const RegValueEntry& entry, std::string* out) {
  const size_t lineStart = out->size();
  if (entry.name.empty()) {
    out->push_back('@');
  } else {
    // A tree built through RegKey holds its names so already; one filled in by hand may not.
    appendQuoted(asRegFileText(entry.name), out);
  }
  out->push_back('=');
  const RegistryValue& value = entry.value;
  if (isQuotableString(value)) {
    appendQuoted(std::string_view(value.data).substr(0, value.data.find('\0')), out);
  } else if (value.type == kRegDword && value.data.size() == 4) {
    uint32_t number = 0;
    for (int i = 3; i >= 0; --i) number = number << 8 | static_cast<unsigned char>(value.data[static_cast<size_t>(i)]);
    out->append("dword:");
    appendHexDigits(number, 8, out);
  } else {
    out->append("hex");
    if (value.type != kRegBinary) {
      // As few digits as the number needs, as the registry editor writes it.
      int digits = 1;
      while (digits < 8 && value.type >> (4 * digits) != 0) ++digits;
      out->push_back('(');
      appendHexDigits(static_cast<uint32_t>(value.type), digits, out);
      out->push_back(')');
    }
    out->push_back(':');
    const bool text = value.type == kRegSz || value.type == kRegExpandSz || value.type == kRegMultiSz;
    appendHexList(text ? utf8ToUtf16Le(value.data) : value.data, lineStart, out);
  }
  out->append(kLineEnd);
}

// Appends key's section, when it needs one, and then those of the keys below it.
void appendKey(const RegKey& key, const std::string& path, bool isRoot, std::string* out) {
  // A root exists without a section; any other key needs one to exist at all.
  if (!isRoot || !key.values.empty()) {
    out->append("[" + path + "]");
    out->append(kLineEnd);
    for (const RegValueEntry& entry : key.values) appendValue(entry, out);
    out->append(kLineEnd);
  }
  for (const auto& sub : key.subKeys) appendKey(*sub, path + "\\" + asRegFileText(sub->name), false, out);
}

}  // namespace

const RegKey* RegKey::findSubKey(std::string_view name) const {
  const std::string stored = asRegFileText(name);
  for (const auto& key : subKeys) {
    if (equalsIgnoringCase(key->name, stored)) return key.get();
  }
  return nullptr;
}

RegKey* RegKey::findSubKey(std::string_view name) {
  return const_cast<RegKey*>(std::as_const(*this).findSubKey(name));
}

RegKey* RegKey::addSubKey(std::string_view name) {
  if (RegKey* key = findSubKey(name)) return key;
  subKeys.push_back(std::make_unique<RegKey>());
  subKeys.back()->name = asRegFileText(name);
  return subKeys.back().get();
}

bool RegKey::removeSubKey(std::string_view name) {
  const std::string stored = asRegFileText(name);
  auto it = std::find_if(subKeys.begin(), subKeys.end(),
                         [&](const auto& key) { return equalsIgnoringCase(key->name, stored); });
  if (it == subKeys.end()) return false;
  subKeys.erase(it);
  return true;
}

const RegValueEntry* RegKey::findValue(std::string_view name) const {
  const std::string stored = asRegFileText(name);
  for (const auto& entry : values) {
    if (equalsIgnoringCase(entry.name, stored)) return &entry;
  }
  return nullptr;
}

void RegKey::setValue(std::string_view name, RegistryValue value) {
  std::string stored = asRegFileText(name);
  for (auto& entry : values) {
    if (equalsIgnoringCase(entry.name, stored)) {
      entry.value = std::move(value);
      return;
    }
  }
  values.push_back(RegValueEntry{std::move(stored), std::move(value)});
}

bool RegKey::removeValue(std::string_view name) {
  const std::string stored = asRegFileText(name);
  auto it = std::find_if(values.begin(), values.end(),
                         [&](const auto& entry) { return equalsIgnoringCase(entry.name, stored); });
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

RegTree::RegTree() {
  for (const RootName& r : kRootNames) root(r.root).name = r.longName;
}

const RegKey* findKey(const RegKey& from, std::string_view path) {
  const RegKey* key = &from;
  if (path.empty()) return key;
  for (std::string_view name : splitPath(path)) {
    if (name.empty()) return nullptr;
    key = key->findSubKey(name);
    if (key == nullptr) return nullptr;
  }
  return key;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

std::string asRegFileText(std::string_view text) {
  if (isUtf8(text)) return std::string(text);
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t n;
    appendUtf8(characterAt(text, i, &n), &out);
    i += n;
  }
  return out;
}

bool parseRegistryRoot(std::string_view name, RegistryRoot* root) {
  for (const RootName& r : kRootNames) {
    if (equalsIgnoringCase(name, r.longName) || equalsIgnoringCase(name, r.shortName)) {
      *root = r.root;
      return true;
    }
  }
  return false;
}

const char* registryRootName(RegistryRoot root) { return kRootNames[static_cast<size_t>(root)].longName; }

bool parseRegFile(const std::string& bytes, RegTree* tree, std::string* err) {
  std::string text;
  if (!decodeFileText(bytes, &text, err)) return false;
  return Parser(splitLines(text)).parse(tree, err);
}

std::string formatRegFile(const RegTree& tree) {
  std::string out(kHeader);
  out.append(kLineEnd);
  out.append(kLineEnd);
  for (const RootName& r : kRootNames) appendKey(tree.root(r.root), r.longName, true, &out);
  return out;
}

}  // namespace platform
