// On POSIX the registry is always the emulated machine's.
#include "platform/registry.h"
#include "platform/registry_emulated.h"

namespace platform {

// A RegistryKey is built in this file only after the emulated handle reported success, so the
// forwarding functions further down use key without testing it.
struct RegistryKey::Impl {
  std::unique_ptr<emulated::KeyHandle> key;
};

RegistryKey::RegistryKey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is a complete type, because unique_ptr needs the full type to delete
// it.
RegistryKey::~RegistryKey() = default;

// Clears *key before trying, so a failed open leaves it null and not holding an earlier key. The
// wrapper is made only on success; otherwise impl is dropped and the emulated registry's status
// goes back as it is.
long RegistryKey::open(RegistryRoot root, const std::string& subKey, unsigned long access,
                       std::unique_ptr<RegistryKey>* key) {
  if (key == nullptr) return kErrorInvalidParameter;
  key->reset();
  auto impl = std::make_unique<Impl>();
  long status = emulated::KeyHandle::open(root, subKey, access, &impl->key);
  if (status == kErrorSuccess) key->reset(new RegistryKey(std::move(impl)));
  return status;
}

long RegistryKey::open(RegistryRoot root, const std::string& subKey, std::unique_ptr<RegistryKey>* key) {
  return open(root, subKey, kKeyRead, key);
}

long RegistryKey::create(RegistryRoot root, const std::string& subKey, unsigned long access,
                         std::unique_ptr<RegistryKey>* key, bool* created) {
  if (key == nullptr) return kErrorInvalidParameter;
  key->reset();
  auto impl = std::make_unique<Impl>();
  long status = emulated::KeyHandle::create(root, subKey, access, &impl->key, created);
  if (status == kErrorSuccess) key->reset(new RegistryKey(std::move(impl)));
  return status;
}

long RegistryKey::queryValue(const std::string& name, RegistryValue* value) const {
  return impl_->key->queryValue(name, value);
}

long RegistryKey::enumValue(unsigned index, std::string* name, RegistryValue* value) const {
  return impl_->key->enumValue(index, name, value);
}

long RegistryKey::enumSubKey(unsigned index, std::string* name) const { return impl_->key->enumSubKey(index, name); }

// Here impl_ is this key's state and impl the new key's: the parent's handle does the creating and
// fills the child's. The pointer passed as key must not be the one that owns this object, since it
// is reset before impl_ is used.
long RegistryKey::createSubKey(const std::string& subKey, unsigned long access, std::unique_ptr<RegistryKey>* key,
                               bool* created) {
  if (key == nullptr) return kErrorInvalidParameter;
  key->reset();
  auto impl = std::make_unique<Impl>();
  long status = impl_->key->createSubKey(subKey, access, &impl->key, created);
  if (status == kErrorSuccess) key->reset(new RegistryKey(std::move(impl)));
  return status;
}

long RegistryKey::setValue(const std::string& name, const RegistryValue& value) {
  return impl_->key->setValue(name, value);
}

}  // namespace platform
