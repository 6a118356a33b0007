// The registry as a tree in memory, and the parser and writer of its text form.
//
// The text form is what the registry editor exports: a "Windows Registry Editor Version
// 5.00" header, [KEY] sections and "name"=data value lines (see README.md for every form
// accepted). parseRegFile turns such a file into a RegTree; formatRegFile writes one. The
// tree holds each value as the narrow-character registry functions return it (a
// RegistryValue), so readers hand values out as they are; converting to and from the
// file's UTF-16 string data happens only at the file's edge, in those two.
//
// Nothing here touches the host: the same code serves the emulated machine on POSIX and
// tools that read exported files anywhere.
#ifndef QV_PLATFORM_REG_FILE_H_
#define QV_PLATFORM_REG_FILE_H_

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace platform {

// A named value of a key.
struct RegValueEntry {
  std::string name;  // empty for the key's default value
  RegistryValue value;
};

// A key: its name, its values and its direct subkeys, each in the order first stored.
// Names compare without regard to ASCII letter case; a key keeps the spelling it was
// first given. Names are held as the file holds them (asRegFileText), and the functions
// below take the names they are given in that form, so "x\xAB" and "x«" name one key or
// value, spelt "x«".
struct RegKey {
  std::string name;
  std::vector<RegValueEntry> values;
  // Held by pointer so that a key stays where it is while its siblings come and go.
  std::vector<std::unique_ptr<RegKey>> subKeys;

  // Returns the direct subkey called name, or null.
  const RegKey* findSubKey(std::string_view name) const;
  RegKey* findSubKey(std::string_view name);

  // Returns the direct subkey called name, adding it after the others when there is none.
  RegKey* addSubKey(std::string_view name);

  // Removes the direct subkey called name with everything below it. Returns whether
  // there was one.
  bool removeSubKey(std::string_view name);

  // Returns the value called name, or null.
  const RegValueEntry* findValue(std::string_view name) const;

  // Stores value under name: in place of a value of that name (which keeps its position
  // and its spelling), or else after the other values.
  void setValue(std::string_view name, RegistryValue value);

  // Removes the value called name. Returns whether there was one.
  bool removeValue(std::string_view name);
};

// The whole registry: one key for each root, present whether or not the file mentions it.
class RegTree {
 public:
  RegTree();

  // Returns the key of root, named with the root's long name.
  RegKey& root(RegistryRoot root) { return roots_[static_cast<size_t>(root)]; }
  const RegKey& root(RegistryRoot root) const { return roots_[static_cast<size_t>(root)]; }

 private:
  std::array<RegKey, 5> roots_;
};

// Returns the key at path below from: names separated by backslashes, compared without
// regard to case. An empty path is from itself. Returns null when there is no such key,
// which includes a path with an empty name in it ("a\\\\b", "\\a", "a\\").
const RegKey* findKey(const RegKey& from, std::string_view path);

// Returns whether two names are equal without regard to ASCII letter case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Returns text as the registry file holds it: UTF-8, with each byte that starts no
// well-formed UTF-8 sequence taken as the Latin-1 character of its value ("x\xAB" becomes
// "x\xC2\xAB", "x«"). Text that is UTF-8 already comes back as it is.
std::string asRegFileText(std::string_view text);

// Recognises a root's long name (HKEY_LOCAL_MACHINE ...) or short name (HKLM ...),
// in any letter case. Returns whether name is one.
bool parseRegistryRoot(std::string_view name, RegistryRoot* root);

// Returns the long name of root, such as "HKEY_LOCAL_MACHINE".
const char* registryRootName(RegistryRoot root);

// Parses bytes, the whole content of a registry file in UTF-8 (with or without its
// byte-order mark) or UTF-16LE with its byte-order mark, into *tree. A byte of a UTF-8 file
// that starts no well-formed UTF-8 sequence is read as its Latin-1 character, as the writer
// writes it. On failure returns false, leaves *tree as it was and sets *err to a message
// that starts with the number of the offending line ("line 7: ...").
bool parseRegFile(const std::string& bytes, RegTree* tree, std::string* err);

// Returns the text form of tree in UTF-8, as the emulated machine keeps its registry: the
// header, then a section for every key below the roots in tree order (a key without values
// and subkeys too, so that an empty key survives), each with its values in their order.
// parseRegFile reads it back into an equal tree, but for string data that lacks its
// terminators (it gets them), and for names and string data that are not UTF-8: each stray
// byte becomes the Latin-1 character of its value, in names as asRegFileText gives them.
// The file has no form for a name with a line break in it, a key name with a backslash or
// an empty one, or a type beyond 32 bits: a writer refuses those before they reach a tree
// it formats.
std::string formatRegFile(const RegTree& tree);

}  // namespace platform

#endif  // QV_PLATFORM_REG_FILE_H_
