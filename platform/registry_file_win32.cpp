// The emulated registry's file on Windows: LockFileEx on registry.lock, and the
// replacement by a new file that MoveFileExA puts in the old one's place.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/registry.h"
#include "platform/registry_file.h"
#include "platform/system_messages.h"

namespace platform::emulated {
namespace {

// Turns the Win32 error of a failed write into a status.
long writeFailure(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return kErrorFileNotFound;  // the machine directory is not there
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return kErrorAccessDenied;
    default:
      return kErrorRegistryIoFailed;
  }
}

// A handle closed when it goes.
struct FileHandle {
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~FileHandle() { close(); }
  bool close() {
    const bool closed = handle == INVALID_HANDLE_VALUE || CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
    return closed;
  }
};

DWORD writeAll(HANDLE file, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, content.data() + done, chunk, &written, nullptr)) return GetLastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    done += written;
  }
  return ERROR_SUCCESS;
}

// Moves from over to. Windows refuses to replace a file that a reader has open at that
// moment; readers hold the registry only while they read it, so a refusal is retried a
// little while before it counts.
bool moveOver(const std::string& from, const std::string& to) {
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    if (attempt == 20 || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED)) {
      SetLastError(error);
      return false;
    }
    Sleep(10);
  }
}

}  // namespace

long readRegistryFile(const std::string& path, std::string* bytes, std::string* why) {
  const auto hostError = [&](DWORD error) {
    *why = systemErrorText(error).value_or("error " + std::to_string(error));
    return kErrorBadDb;
  };
  // Shared for deletion too, so that a writer may put a new registry in this one's place
  // while it is read.
  FileHandle file;
  file.handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file.handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kErrorFileNotFound : hostError(error);
  }
  if (GetFileType(file.handle) != FILE_TYPE_DISK) {
    *why = "not a regular file";
    return kErrorBadDb;
  }
  bytes->clear();
  char buffer[65536];
  while (true) {
    DWORD got = 0;
    if (!ReadFile(file.handle, buffer, sizeof buffer, &got, nullptr)) return hostError(GetLastError());
    if (got == 0) return kErrorSuccess;
    bytes->append(buffer, got);
  }
}

long replaceRegistryFile(const std::string& path, const std::string& content) {
  // Named by the process, so two processes replacing the registry never share it; a
  // leftover of a process that died with this identifier is taken over.
  const std::string temporary = path + "." + std::to_string(GetCurrentProcessId()) + ".new";
  DeleteFileA(temporary.c_str());
  FileHandle file;
  file.handle = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file.handle == INVALID_HANDLE_VALUE) return writeFailure(GetLastError());
  DWORD error = writeAll(file.handle, content);
  // On the disk before it takes the old file's place, so that a crash leaves one or the other.
  if (error == ERROR_SUCCESS && !FlushFileBuffers(file.handle)) error = GetLastError();
  if (!file.close() && error == ERROR_SUCCESS) error = GetLastError();
  if (error == ERROR_SUCCESS && !moveOver(temporary, path)) error = GetLastError();
  if (error != ERROR_SUCCESS) DeleteFileA(temporary.c_str());
  return error == ERROR_SUCCESS ? kErrorSuccess : writeFailure(error);
}

struct RegistryLock::Held {
  FileHandle file;
  OVERLAPPED range{};  // the locked range starts at offset 0
  bool locked = false;
  ~Held() {
    if (locked) UnlockFileEx(file.handle, 0, MAXDWORD, MAXDWORD, &range);
  }
};

RegistryLock::RegistryLock() = default;
RegistryLock::~RegistryLock() = default;

long RegistryLock::acquire(const std::string& machineDirectory) {
  held_ = std::make_unique<Held>();
  const std::string path = machineDirectory + "/registry.lock";
  held_->file.handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held_->file.handle == INVALID_HANDLE_VALUE) return writeFailure(GetLastError());
  // The whole range a file can have, so every writer asks for the same bytes; waits until
  // the holder lets go.
  if (!LockFileEx(held_->file.handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &held_->range)) {
    return writeFailure(GetLastError());
  }
  held_->locked = true;
  return kErrorSuccess;
}

}  // namespace platform::emulated
