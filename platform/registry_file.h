// The emulated registry's file on the host: reading registry.reg, the machine's registry
// lock, and replacing the file in one step. Everything else about the emulated registry is
// the same on every host (registry_emulated.h).
//
// The lock is on registry.lock beside registry.reg, not on the registry file itself, since
// every write replaces that file with a new one. A replacement goes to a new file beside
// the registry that reaches the disk before it takes the old one's place, so a reader or a
// crash meets the old registry or the new one, never half of either.
#ifndef QV_PLATFORM_REGISTRY_FILE_H_
#define QV_PLATFORM_REGISTRY_FILE_H_

#include <memory>
#include <string>

namespace platform::emulated {

// Reads the whole file at path into *bytes. Returns kErrorSuccess, kErrorFileNotFound when
// there is no file (the machine has no registry yet, so no key exists), or kErrorBadDb when
// something is there but cannot be read: a registry that is present and unreadable is a
// broken machine, not an empty one. With kErrorBadDb, *why says what stopped the read, in
// the host's words ("Permission denied").
long readRegistryFile(const std::string& path, std::string* bytes, std::string* why);

// Replaces the content of the registry file at path with content, keeping the old file's
// permissions where the host has them. Returns kErrorSuccess, kErrorAccessDenied (no
// permission, read-only), kErrorFileNotFound (no machine directory) or
// kErrorRegistryIoFailed (any other failure); on failure the file is as it was.
long replaceRegistryFile(const std::string& path, const std::string& content);

// The machine's registry lock, held from acquire until the object goes.
class RegistryLock {
 public:
  RegistryLock();
  ~RegistryLock();
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;

  // Waits for the lock on the registry.lock of machineDirectory, creating the file when
  // missing. Returns kErrorSuccess or a status, as replaceRegistryFile does.
  long acquire(const std::string& machineDirectory);

 private:
  struct Held;  // the host's open lock file
  std::unique_ptr<Held> held_;
};

}  // namespace platform::emulated

#endif  // QV_PLATFORM_REGISTRY_FILE_H_
