#include "platform/registry_emulated.h"

#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "platform/emulated_machine.h"
#include "platform/reg_file.h"
#include "platform/registry_file.h"

namespace platform::emulated {
namespace {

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

// Says on standard error why the registry file is refused ("<file>: line 7: ..."), once per
// process and file. The registry's status codes can only say that it is corrupt, and a
// program that meets keys that do not open reports on an empty machine (no version, no
// accounts); this line names the file and what is wrong with it.
void reportUnusableRegistry(const std::string& file, const std::string& why) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> lock(mutex);
  if (!reported.insert(file).second) return;
  std::fprintf(stderr, "%s: %s\n", file.c_str(), why.c_str());
  std::fflush(stderr);
}

// Reads the registry file into *bytes: kErrorSuccess, kErrorFileNotFound when there is
// none, or kErrorBadDb (said on standard error) when it cannot be read.
long readRegistry(const std::string& file, std::string* bytes) {
  std::string why;
  const long status = readRegistryFile(file, bytes, &why);
  if (status == kErrorBadDb) reportUnusableRegistry(file, "cannot be read: " + why);
  return status;
}

// Parses the registry file's bytes into *tree. Returns whether they parse; when they do
// not, says why on standard error.
bool parseRegistry(const std::string& file, const std::string& bytes, RegTree* tree) {
  std::string err;
  if (parseRegFile(bytes, tree, &err)) return true;
  reportUnusableRegistry(file, err);
  return false;
}

long loadRegistry(std::shared_ptr<const RegTree>* tree) {
  const std::string file = emulatedRegistryFile();
  std::string bytes;
  long status = readRegistry(file, &bytes);
  if (status != kErrorSuccess) return status;

  Snapshot& last = lastSnapshot();
  std::lock_guard<std::mutex> lock(last.mutex);
  if (last.tree == nullptr || last.bytes != bytes) {
    auto parsed = std::make_shared<RegTree>();
    if (!parseRegistry(file, bytes, parsed.get())) return kErrorBadDb;
    last.bytes = std::move(bytes);
    last.tree = std::move(parsed);
  }
  *tree = last.tree;
  return kErrorSuccess;
}

// Makes a tree this process has just written the registry's latest, so that keys opened on
// the file it wrote share it.
void rememberSnapshot(std::string bytes, std::shared_ptr<const RegTree> tree) {
  Snapshot& last = lastSnapshot();
  std::lock_guard<std::mutex> lock(last.mutex);
  last.bytes = std::move(bytes);
  last.tree = std::move(tree);
}

// A change to the registry: applied to the tree as the file holds it under the lock, it
// returns kErrorSuccess or the status that refuses it, and sets *changed when it changed
// something (a refused change may leave the tree half changed: it is thrown away).
using RegistryChange = std::function<long(RegTree* tree, bool* changed)>;

// Applies change to registry.reg as it is now, under the registry lock, and stores the
// result in *tree: the registry as written, or as it was when change changed nothing. A
// missing file is an empty registry, and is created; a file that cannot be read or parsed
// is left alone. Returns kErrorSuccess or a status; on failure the file is as it was.
long changeRegistry(const RegistryChange& change, std::shared_ptr<const RegTree>* tree) {
  RegistryLock lock;
  long status = lock.acquire(emulatedMachineDirectory());
  if (status != kErrorSuccess) return status;

  const std::string file = emulatedRegistryFile();
  std::string bytes;
  status = readRegistry(file, &bytes);
  const bool missing = status == kErrorFileNotFound;
  if (status != kErrorSuccess && !missing) return status;
  auto current = std::make_shared<RegTree>();
  if (!missing && !parseRegistry(file, bytes, current.get())) return kErrorBadDb;

  bool changed = false;
  status = change(current.get(), &changed);
  if (status != kErrorSuccess) return status;
  if (!changed && !missing) {
    rememberSnapshot(std::move(bytes), current);
    *tree = std::move(current);
    return kErrorSuccess;
  }

  // The snapshot is what the file now says, read back from the very text written, so the
  // writer sees its change exactly as every later reader will (string data with its
  // terminators, say). Text that would not read back is never written.
  std::string written = formatRegFile(*current);
  auto reread = std::make_shared<RegTree>();
  std::string err;
  if (!parseRegFile(written, reread.get(), &err)) return kErrorInvalidParameter;
  status = replaceRegistryFile(file, written);
  if (status != kErrorSuccess) return status;
  rememberSnapshot(std::move(written), reread);
  *tree = std::move(reread);
  return kErrorSuccess;
}

// The key at path below from, to be changed. A tree being changed is not const, so
// dropping the const that findKey's answer carries is sound.
RegKey* findKeyToChange(RegKey& from, std::string_view path) { return const_cast<RegKey*>(findKey(from, path)); }

bool hasLineBreak(std::string_view name) { return name.find_first_of("\r\n") != std::string_view::npos; }

// Splits the path of keys to create at its backslashes into *names. Returns false when a
// name is empty or holds a line break, which the registry file has no form for.
bool splitNewKeyPath(std::string_view path, std::vector<std::string_view>* names) {
  if (path.empty()) return true;
  while (true) {
    const size_t end = path.find('\\');
    std::string_view name = path.substr(0, end);
    if (name.empty() || hasLineBreak(name)) return false;
    names->push_back(name);
    if (end == std::string_view::npos) return true;
    path.remove_prefix(end + 1);
  }
}

std::string joinPath(const std::string& path, std::string_view name) {
  return path.empty() ? std::string(name) : path + "\\" + std::string(name);
}

// The emulation knob that makes writes fail: each value of this key names a key by its full
// path, root included, and holds the status that every write to that key answers.
constexpr const char* kFailingKeysKey = "SOFTWARE\\QvEmulation\\FailingKeys";

// Returns whether fullPath ("HKEY_LOCAL_MACHINE\\A\\B", any letter case) names root\path.
bool namesKey(std::string_view fullPath, RegistryRoot root, std::string_view path) {
  const size_t slash = fullPath.find('\\');
  RegistryRoot named;
  if (!parseRegistryRoot(fullPath.substr(0, slash), &named) || named != root) return false;
  return equalsIgnoringCase(slash == std::string_view::npos ? std::string_view() : fullPath.substr(slash + 1), path);
}

// Returns the status the FailingKeys knob sets for writes to root\path: kErrorSuccess when
// none, kErrorBadDb when the knob's value is not a dword.
long failingKeyStatus(const RegTree& tree, RegistryRoot root, const std::string& path) {
  const RegKey* knobs = findKey(tree.root(RegistryRoot::kLocalMachine), kFailingKeysKey);
  if (knobs == nullptr) return kErrorSuccess;
  for (const RegValueEntry& entry : knobs->values) {
    if (!namesKey(entry.name, root, path)) continue;
    std::uint32_t status;
    return registryDwordOf(entry.value, &status) ? static_cast<long>(status) : kErrorBadDb;
  }
  return kErrorSuccess;
}

// Whether a type needs more than the 32 bits of the file's hex(N) form (unsigned long is
// wider than that on POSIX only).
bool beyond32Bits(unsigned long type) { return (type >> 16 >> 16) != 0; }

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

KeyHandle::KeyHandle(std::shared_ptr<const RegTree> tree, const RegKey* key, RegistryRoot root, std::string path,
                     unsigned long access)
    : tree_(std::move(tree)), key_(key), root_(root), path_(std::move(path)), access_(access) {}

KeyHandle::~KeyHandle() = default;

void KeyHandle::adopt(std::shared_ptr<const RegTree> newTree) {
  if (const RegKey* found = findKey(newTree->root(root_), path_)) {
    tree_ = std::move(newTree);
    key_ = found;
  }
}

// Opens root\base\subKey with access, creating what is missing of it below root\base:
// stores the open key in *opened and whether it is new in *isNew. writer, when given, is
// the key at root\base that asks; it takes the new snapshot too. Returns kErrorSuccess or a
// status.
long KeyHandle::createBelow(RegistryRoot root, const std::string& base, const std::string& subKey,
                            unsigned long access, KeyHandle* writer, std::unique_ptr<KeyHandle>* opened,
                            bool* isNew) {
  // In the tree's form, as base is, so that the path kept and the FailingKeys knob's
  // names compare with the names in the file.
  const std::string wanted = asRegFileText(subKey);
  std::vector<std::string_view> names;
  if (!splitNewKeyPath(wanted, &names)) return kErrorInvalidParameter;
  std::string target = base;
  for (std::string_view name : names) target = joinPath(target, name);

  *isNew = false;
  std::shared_ptr<const RegTree> tree;
  long status = changeRegistry(
      [&](RegTree* current, bool* changed) {
        RegKey* key = findKeyToChange(current->root(root), base);
        if (key == nullptr) return kErrorKeyDeleted;
        std::string path = base;
        for (std::string_view name : names) {
          // Creating below a key is a write to it.
          if (long failing = failingKeyStatus(*current, root, path); failing != kErrorSuccess) return failing;
          RegKey* next = key->findSubKey(name);
          if (next == nullptr) {
            next = key->addSubKey(name);
            *isNew = true;
          }
          key = next;
          path = joinPath(path, name);
        }
        *changed = *isNew;
        return kErrorSuccess;
      },
      &tree);
  if (status != kErrorSuccess) return status;
  if (writer != nullptr) writer->adopt(tree);
  const RegKey* found = findKey(tree->root(root), target);
  if (found == nullptr) return kErrorKeyDeleted;
  opened->reset(new KeyHandle(std::move(tree), found, root, target, access));
  return kErrorSuccess;
}

long KeyHandle::open(RegistryRoot root, const std::string& subKey, unsigned long access,
                     std::unique_ptr<KeyHandle>* key) {
  key->reset();
  if (!validRoot(root)) return kErrorInvalidParameter;
  std::shared_ptr<const RegTree> tree;
  long status = loadRegistry(&tree);
  if (status != kErrorSuccess) return status;
  std::string path = asRegFileText(subKey);
  const RegKey* found = findKey(tree->root(root), path);
  if (found == nullptr) return kErrorFileNotFound;
  key->reset(new KeyHandle(std::move(tree), found, root, std::move(path), access));
  return kErrorSuccess;
}

long KeyHandle::create(RegistryRoot root, const std::string& subKey, unsigned long access,
                       std::unique_ptr<KeyHandle>* key, bool* created) {
  key->reset();
  if (!validRoot(root)) return kErrorInvalidParameter;
  bool isNew = false;
  long status = createBelow(root, "", subKey, access, nullptr, key, &isNew);
  if (status != kErrorSuccess) return status;
  if (created != nullptr) *created = isNew;
  return kErrorSuccess;
}

// As with the Win32 functions, a null value (or name) asks only whether there is one.
long KeyHandle::queryValue(const std::string& name, RegistryValue* value) const {
  if ((access_ & kKeyQueryValue) == 0) return kErrorAccessDenied;
  const RegValueEntry* entry = key_->findValue(name);
  if (entry == nullptr) return kErrorFileNotFound;
  if (value != nullptr) *value = entry->value;
  return kErrorSuccess;
}

long KeyHandle::enumValue(unsigned index, std::string* name, RegistryValue* value) const {
  if ((access_ & kKeyQueryValue) == 0) return kErrorAccessDenied;
  const auto& values = key_->values;
  if (index >= values.size()) return kErrorNoMoreItems;
  if (name != nullptr) *name = values[index].name;
  if (value != nullptr) *value = values[index].value;
  return kErrorSuccess;
}

long KeyHandle::enumSubKey(unsigned index, std::string* name) const {
  if ((access_ & kKeyEnumerateSubKeys) == 0) return kErrorAccessDenied;
  const auto& subKeys = key_->subKeys;
  if (index >= subKeys.size()) return kErrorNoMoreItems;
  if (name != nullptr) *name = subKeys[index]->name;
  return kErrorSuccess;
}

long KeyHandle::createSubKey(const std::string& subKey, unsigned long access, std::unique_ptr<KeyHandle>* key,
                             bool* created) {
  key->reset();
  if ((access_ & kKeyCreateSubKey) == 0) return kErrorAccessDenied;
  bool isNew = false;
  long status = createBelow(root_, path_, subKey, access, this, key, &isNew);
  if (status != kErrorSuccess) return status;
  if (created != nullptr) *created = isNew;
  return kErrorSuccess;
}

long KeyHandle::setValue(const std::string& name, const RegistryValue& value) {
  if ((access_ & kKeySetValue) == 0) return kErrorAccessDenied;
  // Refused here, before the file: it has no form for either.
  if (hasLineBreak(name) || beyond32Bits(value.type)) return kErrorInvalidParameter;
  std::shared_ptr<const RegTree> tree;
  long status = changeRegistry(
      [&](RegTree* current, bool* changed) {
        RegKey* key = findKeyToChange(current->root(root_), path_);
        if (key == nullptr) return kErrorKeyDeleted;
        if (long failing = failingKeyStatus(*current, root_, path_); failing != kErrorSuccess) return failing;
        key->setValue(name, value);
        *changed = true;
        return kErrorSuccess;
      },
      &tree);
  if (status != kErrorSuccess) return status;
  adopt(std::move(tree));
  return kErrorSuccess;
}

}  // namespace platform::emulated
