// The registry of the emulated machine: its registry.reg, read whole when a key is opened.
#include "platform/registry.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "platform/emulated_machine.h"
#include "platform/reg_file.h"

namespace platform {

struct RegistryKey::Impl {
  // Keeps the snapshot alive for as long as the key is open.
  std::shared_ptr<const RegTree> tree;
  const RegKey* key = nullptr;
};

namespace {

// Reads the whole file at path into *bytes. Returns kErrorSuccess, kErrorFileNotFound when
// there is no file (the machine has no registry yet, so no key exists), or kErrorBadDb when
// something is there but cannot be read: a registry that is present and unreadable is a
// broken machine, not an empty one.
long readRegistryFile(const std::string& path, std::string* bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? kErrorFileNotFound : kErrorBadDb;
  long status = kErrorSuccess;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    status = kErrorBadDb;
  } else {
    bytes->resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (true) {
      // The file may grow under us; keep reading until read reports its end.
      if (done == bytes->size()) bytes->resize(bytes->size() + 4096);
      ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        status = kErrorBadDb;
        break;
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    bytes->resize(done);
  }
  ::close(fd);
  return status;
}

// The most recently parsed registry. Programs open many keys of one unchanged file, so
// they share one parsed tree; comparing the whole content rather than the file's times
// means a fixture rewritten within the clock's granularity is never mistaken for the old one.
struct Snapshot {
  std::mutex mutex;
  std::string bytes;
  std::shared_ptr<const RegTree> tree;
};

Snapshot& lastSnapshot() {
  static Snapshot snapshot;
  return snapshot;
}

long loadRegistry(std::shared_ptr<const RegTree>* tree) {
  std::string bytes;
  long status = readRegistryFile(emulatedRegistryFile(), &bytes);
  if (status != kErrorSuccess) return status;

  Snapshot& last = lastSnapshot();
  std::lock_guard<std::mutex> lock(last.mutex);
  if (last.tree == nullptr || last.bytes != bytes) {
    auto parsed = std::make_shared<RegTree>();
    std::string err;
    // The message has no way out through the registry's status codes; a caller that
    // needs to know why can run the file through parseRegFile itself.
    if (!parseRegFile(bytes, parsed.get(), &err)) return kErrorBadDb;
    last.bytes = std::move(bytes);
    last.tree = std::move(parsed);
  }
  *tree = last.tree;
  return kErrorSuccess;
}

bool validRoot(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::kLocalMachine:
    case RegistryRoot::kCurrentUser:
    case RegistryRoot::kUsers:
    case RegistryRoot::kClassesRoot:
    case RegistryRoot::kCurrentConfig:
      return true;
  }
  return false;
}

}  // namespace

RegistryKey::RegistryKey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

RegistryKey::~RegistryKey() = default;

long RegistryKey::open(RegistryRoot root, const std::string& subKey, std::unique_ptr<RegistryKey>* key) {
  if (key == nullptr) return kErrorInvalidParameter;
  key->reset();
  if (!validRoot(root)) return kErrorInvalidParameter;
  std::shared_ptr<const RegTree> tree;
  long status = loadRegistry(&tree);
  if (status != kErrorSuccess) return status;
  const RegKey* found = findKey(tree->root(root), subKey);
  if (found == nullptr) return kErrorFileNotFound;
  key->reset(new RegistryKey(std::make_unique<Impl>(Impl{std::move(tree), found})));
  return kErrorSuccess;
}

// As with the Win32 functions, a null value (or name) asks only whether there is one.
long RegistryKey::queryValue(const std::string& name, RegistryValue* value) const {
  const RegValueEntry* entry = impl_->key->findValue(name);
  if (entry == nullptr) return kErrorFileNotFound;
  if (value != nullptr) *value = entry->value;
  return kErrorSuccess;
}

long RegistryKey::enumValue(unsigned index, std::string* name, RegistryValue* value) const {
  const auto& values = impl_->key->values;
  if (index >= values.size()) return kErrorNoMoreItems;
  if (name != nullptr) *name = values[index].name;
  if (value != nullptr) *value = values[index].value;
  return kErrorSuccess;
}

long RegistryKey::enumSubKey(unsigned index, std::string* name) const {
  const auto& subKeys = impl_->key->subKeys;
  if (index >= subKeys.size()) return kErrorNoMoreItems;
  if (name != nullptr) *name = subKeys[index]->name;
  return kErrorSuccess;
}

std::string registryText(const RegistryValue& value) { return value.data.substr(0, value.data.find('\0')); }

}  // namespace platform
