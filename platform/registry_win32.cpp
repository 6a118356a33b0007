// On Windows a key is a key of the machine's own registry (RegOpenKeyExA and its kin),
// unless the programs work on the emulated machine (emulated_machine.h): then it is a key
// of the emulated registry, as on POSIX. The status codes of the Win32 calls are the
// interface's own, so they pass through as they come.
#include <windows.h>

#include <algorithm>

#include "platform/emulated_machine.h"
#include "platform/registry.h"
#include "platform/registry_emulated.h"

namespace platform {

// Either an emulated key or a Win32 one, never both.
struct RegistryKey::Impl {
  std::unique_ptr<emulated::KeyHandle> emulated;
  HKEY handle = nullptr;
  unsigned long access = 0;  // as the Win32 key was opened

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (handle != nullptr) RegCloseKey(handle);
  }
};

namespace {

// Buffers grow on ERROR_MORE_DATA; a value that keeps outgrowing them this often is being
// rewritten faster than it can be read.
constexpr int kReadAttempts = 32;

HKEY rootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::kLocalMachine:
      return HKEY_LOCAL_MACHINE;
    case RegistryRoot::kCurrentUser:
      return HKEY_CURRENT_USER;
    case RegistryRoot::kUsers:
      return HKEY_USERS;
    case RegistryRoot::kClassesRoot:
      return HKEY_CLASSES_ROOT;
    case RegistryRoot::kCurrentConfig:
      return HKEY_CURRENT_CONFIG;
  }
  return nullptr;
}

BYTE* bytesOf(std::string& data) { return reinterpret_cast<BYTE*>(data.data()); }

// String data stored without its terminators gets them, as the emulated registry gives
// them, so that a reader can rely on them whichever registry it reads.
void terminateStrings(RegistryValue* value) {
  if (value->type != kRegSz && value->type != kRegExpandSz && value->type != kRegMultiSz) return;
  const size_t terminators = value->type == kRegMultiSz ? 2 : 1;
  while (value->data.size() < terminators ||
         value->data.find_first_not_of('\0', value->data.size() - terminators) != std::string::npos) {
    value->data.push_back('\0');
  }
}

long queryWin32Value(HKEY key, const std::string& name, RegistryValue* value) {
  DWORD type = REG_NONE;
  DWORD size = 0;
  LONG status = RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
  if (status != ERROR_SUCCESS || value == nullptr) return status;
  std::string data;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    data.resize(size);
    DWORD got = size;
    status = RegQueryValueExA(key, name.c_str(), nullptr, &type, bytesOf(data), &got);
    if (status == ERROR_MORE_DATA) {
      size = std::max<DWORD>(got, size * 2 + 256);
      continue;
    }
    if (status != ERROR_SUCCESS) return status;
    data.resize(got);
    value->type = type;
    value->data = std::move(data);
    terminateStrings(value);
    return kErrorSuccess;
  }
  return kErrorMoreData;
}

long enumWin32Value(HKEY key, unsigned index, std::string* name, RegistryValue* value) {
  // A value name has at most 16383 characters; more bytes than that only in a multi-byte
  // code page, where the buffer grows as the data's does.
  std::string nameBuffer(16384, '\0');
  std::string data(value != nullptr ? 256 : 0, '\0');
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    DWORD nameLength = static_cast<DWORD>(nameBuffer.size());
    DWORD type = REG_NONE;
    DWORD size = static_cast<DWORD>(data.size());
    const LONG status = RegEnumValueA(key, index, nameBuffer.data(), &nameLength, nullptr, &type,
                                      value != nullptr ? bytesOf(data) : nullptr, value != nullptr ? &size : nullptr);
    if (status == ERROR_MORE_DATA) {
      if (nameLength >= nameBuffer.size()) nameBuffer.resize(nameBuffer.size() * 2);
      if (value != nullptr) data.resize(std::max<size_t>(size, data.size() * 2));
      continue;
    }
    if (status != ERROR_SUCCESS) return status;
    if (name != nullptr) name->assign(nameBuffer.data(), nameLength);
    if (value != nullptr) {
      data.resize(size);
      value->type = type;
      value->data = std::move(data);
      terminateStrings(value);
    }
    return kErrorSuccess;
  }
  return kErrorMoreData;
}

long enumWin32SubKey(HKEY key, unsigned index, std::string* name) {
  std::string buffer(1024, '\0');  // a key name has at most 255 characters
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    DWORD length = static_cast<DWORD>(buffer.size());
    const LONG status = RegEnumKeyExA(key, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_MORE_DATA) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (status != ERROR_SUCCESS) return status;
    if (name != nullptr) name->assign(buffer.data(), length);
    return kErrorSuccess;
  }
  return kErrorMoreData;
}

long createWin32Key(HKEY parent, const std::string& subKey, unsigned long access, HKEY* opened, bool* created) {
  DWORD disposition = 0;
  const LONG status = RegCreateKeyExA(parent, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                                      opened, &disposition);
  if (status == ERROR_SUCCESS && created != nullptr) *created = disposition == REG_CREATED_NEW_KEY;
  return status;
}

}  // namespace

RegistryKey::RegistryKey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

RegistryKey::~RegistryKey() = default;

long RegistryKey::open(RegistryRoot root, const std::string& subKey, unsigned long access,
                       std::unique_ptr<RegistryKey>* key) {
  if (key == nullptr) return kErrorInvalidParameter;
  key->reset();
  auto impl = std::make_unique<Impl>();
  long status;
  if (usesEmulatedMachine()) {
    status = emulated::KeyHandle::open(root, subKey, access, &impl->emulated);
  } else {
    const HKEY parent = rootKey(root);
    if (parent == nullptr) return kErrorInvalidParameter;
    status = RegOpenKeyExA(parent, subKey.c_str(), 0, access, &impl->handle);
    impl->access = access;
  }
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
  long status;
  if (usesEmulatedMachine()) {
    status = emulated::KeyHandle::create(root, subKey, access, &impl->emulated, created);
  } else {
    const HKEY parent = rootKey(root);
    if (parent == nullptr) return kErrorInvalidParameter;
    status = createWin32Key(parent, subKey, access, &impl->handle, created);
    impl->access = access;
  }
  if (status == kErrorSuccess) key->reset(new RegistryKey(std::move(impl)));
  return status;
}

long RegistryKey::queryValue(const std::string& name, RegistryValue* value) const {
  if (impl_->emulated) return impl_->emulated->queryValue(name, value);
  return queryWin32Value(impl_->handle, name, value);
}

long RegistryKey::enumValue(unsigned index, std::string* name, RegistryValue* value) const {
  if (impl_->emulated) return impl_->emulated->enumValue(index, name, value);
  return enumWin32Value(impl_->handle, index, name, value);
}

long RegistryKey::enumSubKey(unsigned index, std::string* name) const {
  if (impl_->emulated) return impl_->emulated->enumSubKey(index, name);
  return enumWin32SubKey(impl_->handle, index, name);
}

long RegistryKey::createSubKey(const std::string& subKey, unsigned long access, std::unique_ptr<RegistryKey>* key,
                               bool* created) {
  if (key == nullptr) return kErrorInvalidParameter;
  key->reset();
  auto impl = std::make_unique<Impl>();
  long status;
  if (impl_->emulated) {
    status = impl_->emulated->createSubKey(subKey, access, &impl->emulated, created);
  } else {
    // Windows refuses this itself; Wine, where the programs' tests run, does not.
    if ((impl_->access & kKeyCreateSubKey) == 0) return kErrorAccessDenied;
    status = createWin32Key(impl_->handle, subKey, access, &impl->handle, created);
    impl->access = access;
  }
  if (status == kErrorSuccess) key->reset(new RegistryKey(std::move(impl)));
  return status;
}

long RegistryKey::setValue(const std::string& name, const RegistryValue& value) {
  if (impl_->emulated) return impl_->emulated->setValue(name, value);
  if (value.data.size() > MAXDWORD) return kErrorInvalidParameter;
  return RegSetValueExA(impl_->handle, name.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(value.data.data()),
                        static_cast<DWORD>(value.data.size()));
}

}  // namespace platform
