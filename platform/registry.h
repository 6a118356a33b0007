// The Windows registry.
//
// A RegistryKey is an open key of one of the registry's roots, opened with a set of access
// rights (the Win32 KEY_* values): an operation the rights do not cover answers
// kErrorAccessDenied, as Windows answers it, so a key opened for reading can never be
// written. Operations answer with the status codes of the Win32 registry functions
// (kErrorSuccess, kErrorFileNotFound ...), so callers test them as they would test
// RegQueryValueExA and its kin. Key and value names compare without regard to letter case;
// enumeration keeps the order in which keys and values were stored.
//
// On Windows a key is one of the machine's own registry, unless the programs work on the
// emulated machine (emulated_machine.h). On POSIX, and on Windows with the emulated machine,
// the registry is the emulated machine's registry.reg (see README.md): a key opened
// there reads a snapshot of the file taken when the key was opened, and sees its own
// writes. Every write takes the machine's registry lock, applies the change to the file as
// it is then and replaces the file in one step, so two processes writing at once lose
// neither change and a crash never leaves half a registry.
//
// A RegistryKey is not safe for use from several threads at once.
#ifndef QV_PLATFORM_REGISTRY_H_
#define QV_PLATFORM_REGISTRY_H_

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Status codes, with the values of their Win32 namesakes.
inline constexpr long kErrorSuccess = 0;
inline constexpr long kErrorFileNotFound = 2;
inline constexpr long kErrorAccessDenied = 5;
inline constexpr long kErrorInvalidParameter = 87;
inline constexpr long kErrorMoreData = 234;
inline constexpr long kErrorNoMoreItems = 259;
inline constexpr long kErrorBadDb = 1009;  // the registry itself cannot be read
inline constexpr long kErrorRegistryIoFailed = 1016;  // a change could not be stored
inline constexpr long kErrorKeyDeleted = 1018;  // the open key was deleted meanwhile

// Access rights to a key, with the values of the Win32 KEY_* constants.
inline constexpr unsigned long kKeyQueryValue = 0x0001;       // read and enumerate values
inline constexpr unsigned long kKeySetValue = 0x0002;         // write values
inline constexpr unsigned long kKeyCreateSubKey = 0x0004;     // create subkeys
inline constexpr unsigned long kKeyEnumerateSubKeys = 0x0008;
inline constexpr unsigned long kKeyRead = 0x20019;
inline constexpr unsigned long kKeyWrite = 0x20006;
inline constexpr unsigned long kKeyAllAccess = 0xF003F;

enum class RegistryRoot { kLocalMachine, kCurrentUser, kUsers, kClassesRoot, kCurrentConfig };

// Value types, with the values of the Win32 REG_* constants.
inline constexpr unsigned long kRegNone = 0;
inline constexpr unsigned long kRegSz = 1;
inline constexpr unsigned long kRegExpandSz = 2;
inline constexpr unsigned long kRegBinary = 3;
inline constexpr unsigned long kRegDword = 4;
inline constexpr unsigned long kRegMultiSz = 7;
inline constexpr unsigned long kRegQword = 11;

// One value as the narrow-character registry functions return it: the type, and the data
// bytes. String types carry their text in the narrow character set with its terminating
// NUL (REG_MULTI_SZ: each string with its NUL, then one more NUL); REG_DWORD is four bytes,
// least significant first.
struct RegistryValue {
  unsigned long type = kRegNone;
  std::string data;
};

class RegistryKey {
 public:
  // Opens root\subKey with the access rights asked for (a combination of kKey* values) and
  // stores it in *key. Returns kErrorSuccess, kErrorFileNotFound when the key does not
  // exist, or another status when the registry cannot be read. An empty subKey opens the
  // root itself.
  static long open(RegistryRoot root, const std::string& subKey, unsigned long access,
                   std::unique_ptr<RegistryKey>* key);
  // Opens root\subKey for reading (kKeyRead).
  static long open(RegistryRoot root, const std::string& subKey, std::unique_ptr<RegistryKey>* key);

  // Opens root\subKey with access, creating it and every key on the way that is missing
  // (as RegCreateKeyExA does on a root, non-volatile). *created, when given, tells whether
  // the key is new. Returns kErrorSuccess or a status.
  static long create(RegistryRoot root, const std::string& subKey, unsigned long access,
                     std::unique_ptr<RegistryKey>* key, bool* created = nullptr);

  ~RegistryKey();
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // Reads the value called name (the empty name is the key's default value).
  // Returns kErrorSuccess, kErrorFileNotFound, or kErrorAccessDenied without kKeyQueryValue.
  long queryValue(const std::string& name, RegistryValue* value) const;

  // Reads the index-th value (from 0). Returns kErrorSuccess, past the last one
  // kErrorNoMoreItems, or kErrorAccessDenied without kKeyQueryValue.
  long enumValue(unsigned index, std::string* name, RegistryValue* value) const;

  // Reads the name of the index-th direct subkey (from 0). Returns kErrorSuccess, past the
  // last one kErrorNoMoreItems, or kErrorAccessDenied without kKeyEnumerateSubKeys.
  long enumSubKey(unsigned index, std::string* name) const;

  // Opens subKey below this key with access, creating it and the keys on the way that are
  // missing, as RegCreateKeyExA does (non-volatile). Needs kKeyCreateSubKey on this key.
  // *created, when given, tells whether the key is new. Returns kErrorSuccess,
  // kErrorAccessDenied, kErrorKeyDeleted when this key is gone, or another status.
  long createSubKey(const std::string& subKey, unsigned long access, std::unique_ptr<RegistryKey>* key,
                    bool* created = nullptr);

  // Stores value under name (the empty name is the key's default value), replacing a
  // value of that name, which keeps its place and its spelling. Needs kKeySetValue.
  // Returns kErrorSuccess, kErrorAccessDenied, kErrorKeyDeleted when this key is gone, or
  // another status; on failure the registry is as it was.
  long setValue(const std::string& name, const RegistryValue& value);

  struct Impl;

 private:
  explicit RegistryKey(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Returns the text of a string value: its data up to the first NUL.
std::string registryText(const RegistryValue& value);

// Returns a REG_SZ value holding text and its terminator.
RegistryValue registryString(const std::string& text);

// Returns a REG_DWORD value holding number.
RegistryValue registryDword(std::uint32_t number);

// Reads a REG_DWORD value's number into *number. Returns whether value is one (of 4 bytes).
bool registryDwordOf(const RegistryValue& value, std::uint32_t* number);

}  // namespace platform

#endif  // QV_PLATFORM_REGISTRY_H_
