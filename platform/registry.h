// The Windows registry, read side.
//
// A RegistryKey is an open key of one of the registry's roots. Its operations answer with
// the status codes of the Win32 registry functions (kErrorSuccess, kErrorFileNotFound ...),
// so callers test them as they would test RegQueryValueExA and its kin. Key and value names
// compare without regard to letter case; enumeration keeps the order in which keys and
// values were stored.
//
// On POSIX the registry is the emulated machine's registry.reg (see README.md): a key opened
// there reads a snapshot of the file taken when the key was opened.
//
// A RegistryKey is not safe for use from several threads at once.
#ifndef QV_PLATFORM_REGISTRY_H_
#define QV_PLATFORM_REGISTRY_H_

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
  // Opens root\subKey for reading and stores it in *key. Returns kErrorSuccess,
  // kErrorFileNotFound when the key does not exist, or another status when the registry
  // cannot be read. An empty subKey opens the root itself.
  static long open(RegistryRoot root, const std::string& subKey, std::unique_ptr<RegistryKey>* key);

  ~RegistryKey();
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // Reads the value called name (the empty name is the key's default value).
  // Returns kErrorSuccess or kErrorFileNotFound.
  long queryValue(const std::string& name, RegistryValue* value) const;

  // Reads the index-th value (from 0). Returns kErrorSuccess or, past the last one,
  // kErrorNoMoreItems.
  long enumValue(unsigned index, std::string* name, RegistryValue* value) const;

  // Reads the name of the index-th direct subkey (from 0). Returns kErrorSuccess or, past
  // the last one, kErrorNoMoreItems.
  long enumSubKey(unsigned index, std::string* name) const;

  struct Impl;

 private:
  explicit RegistryKey(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Returns the text of a string value: its data up to the first NUL.
std::string registryText(const RegistryValue& value);

}  // namespace platform

#endif  // QV_PLATFORM_REGISTRY_H_
