// The registry of the emulated machine (emulated_machine.h): its registry.reg, read whole
// when a key is opened and rewritten whole, under the machine's registry lock, by every
// change. README.md describes the file and how writes reach it; registry.h the operations,
// which KeyHandle carries out with the same answers. Names are taken in the file's form
// (asRegFileText in reg_file.h), so both spellings of a name that is not UTF-8 reach one key
// or value. A file that is there but cannot be read or parsed is said on standard error,
// once per process and file, by the first read or write that meets it.
#ifndef QV_PLATFORM_REGISTRY_EMULATED_H_
#define QV_PLATFORM_REGISTRY_EMULATED_H_

#include <memory>
#include <string>

#include "platform/registry.h"

namespace platform {

class RegTree;
struct RegKey;

namespace emulated {

// An open key of the emulated registry, with the operations of RegistryKey.
class KeyHandle {
 public:
  // As RegistryKey::open.
  static long open(RegistryRoot root, const std::string& subKey, unsigned long access,
                   std::unique_ptr<KeyHandle>* key);
  // As RegistryKey::create.
  static long create(RegistryRoot root, const std::string& subKey, unsigned long access,
                     std::unique_ptr<KeyHandle>* key, bool* created);

  ~KeyHandle();
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;

  // As the RegistryKey operations of the same names.
  long queryValue(const std::string& name, RegistryValue* value) const;
  long enumValue(unsigned index, std::string* name, RegistryValue* value) const;
  long enumSubKey(unsigned index, std::string* name) const;
  long createSubKey(const std::string& subKey, unsigned long access, std::unique_ptr<KeyHandle>* key, bool* created);
  long setValue(const std::string& name, const RegistryValue& value);

 private:
  KeyHandle(std::shared_ptr<const RegTree> tree, const RegKey* key, RegistryRoot root, std::string path,
            unsigned long access);

  // Takes tree as the key's snapshot after a write of this process.
  void adopt(std::shared_ptr<const RegTree> newTree);

  static long createBelow(RegistryRoot root, const std::string& base, const std::string& subKey,
                          unsigned long access, KeyHandle* writer, std::unique_ptr<KeyHandle>* opened, bool* isNew);

  // Keeps the snapshot alive for as long as the key is open.
  std::shared_ptr<const RegTree> tree_;
  const RegKey* key_;
  RegistryRoot root_;
  // Below the root, as the key was opened (in the tree's form of names): a write finds the
  // key again by it in the file as it is then, which may no longer be the snapshot's.
  std::string path_;
  unsigned long access_;
};

}  // namespace emulated
}  // namespace platform

#endif  // QV_PLATFORM_REGISTRY_EMULATED_H_
