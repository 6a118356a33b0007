// Files of the managed machine on Windows: the Win32 calls themselves, on the path
// hostPathOf gives (the path itself on the real machine, a file of the machine directory
// on the emulated one). Their error codes are already the statuses of the interface.
#include <windows.h>

#include <algorithm>

#include "platform/emulated_machine.h"
#include "platform/move_into_place_win32.h"
#include "platform/windows_files.h"
#include "platform/windows_paths.h"
#include "platform/windows_paths_emulated.h"

namespace platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes of hostPath, or INVALID_FILE_ATTRIBUTES with the error in *status.
DWORD attributesOf(const std::string& hostPath, long* status) {
  const DWORD attributes = GetFileAttributesA(hostPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) *status = static_cast<long>(GetLastError());
  return attributes;
}

bool isDirectory(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

long writeAll(HANDLE file, const std::string& content) {
  size_t written = 0;
  while (written < content.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - written, 1u << 30));
    DWORD n = 0;
    if (!WriteFile(file, content.data() + written, chunk, &n, nullptr)) return static_cast<long>(GetLastError());
    if (n == 0) return kErrorGenFailure;
    written += n;
  }
  return kErrorSuccess;
}

// The attributes a new file carries over from the file it replaces: not what the file
// system keeps for itself (compression, sparseness, reparse points).
DWORD keptAttributes(DWORD attributes) {
  attributes &= FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

// Whether the existing file hostPath could be opened for writing in place: kErrorSuccess,
// or kErrorAccessDenied for a read-only file or one whose security descriptor denies the
// user the writing. The open is closed at once; any other failure of it (a sharing
// violation) is left for the replacement to meet.
long writableInPlace(const std::string& hostPath, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return kErrorAccessDenied;
  const HANDLE file =
      CreateFileA(hostPath.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return kErrorSuccess;
  }
  return GetLastError() == ERROR_ACCESS_DENIED ? kErrorAccessDenied : kErrorSuccess;
}

// Puts the finished new file temporary in the place of the file hostPath, whose kept
// attributes are attributes. ReplaceFileA keeps the old file's attributes and security
// descriptor (its owner and ACL), where a move would give the new file the directory's
// default security. The attributes go on the new file first all the same, so that they
// hold whichever way it gets into place: where ReplaceFileA fails for a reason a move does
// not meet (parts of it Wine lacks), the move puts it there, without the old security
// descriptor.
long replaceWith(const std::string& temporary, const std::string& hostPath, DWORD attributes) {
  if (attributes != FILE_ATTRIBUTE_NORMAL && !SetFileAttributesA(temporary.c_str(), attributes)) {
    return static_cast<long>(GetLastError());
  }
  if (ReplaceFileA(hostPath.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    return kErrorSuccess;
  }
  return static_cast<long>(moveIntoPlace(temporary, hostPath));
}

// Writes content to a new file that then takes hostPath's place: with ReplaceFileA when
// there is an old file, whose attributes are oldAttributes, else with a move.
long writeReplacing(const std::string& hostPath, const std::string& content, DWORD oldAttributes) {
  removeLeftovers(hostPath);
  const std::string temporary = newFileBeside(hostPath);
  removeFile(temporary);
  const HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<long>(GetLastError());
  long status = writeAll(file, content);
  // On the disk before it takes the old file's place, so that a crash leaves one or the other.
  if (status == kErrorSuccess && !FlushFileBuffers(file)) status = static_cast<long>(GetLastError());
  CloseHandle(file);
  if (status == kErrorSuccess) {
    status = oldAttributes == INVALID_FILE_ATTRIBUTES
                 ? static_cast<long>(moveIntoPlace(temporary, hostPath))
                 : replaceWith(temporary, hostPath, keptAttributes(oldAttributes));
  }
  if (status != kErrorSuccess) removeFile(temporary);
  return status;
}

// Whether Windows would let a write create or replace path: on the emulated machine its
// names are checked as Windows would check them; on the real one Windows itself does.
bool nameCanBeWritten(const std::string& path) { return !usesEmulatedMachine() || emulated::nameCanBeWritten(path); }

}  // namespace

bool directoryExists(const std::string& path) { return isDirectory(GetFileAttributesA(hostPathOf(path).c_str())); }

long shortPathOf(const std::string& path, std::string* shortPath) {
  const std::string hostPath = hostPathOf(path);
  char small[MAX_PATH + 1];
  DWORD length = GetShortPathNameA(hostPath.c_str(), small, sizeof small);
  if (length == 0) return static_cast<long>(GetLastError());
  std::string result;
  if (length < sizeof small) {
    result.assign(small, length);
  } else {
    // A buffer too small gets the size needed, the terminator included.
    std::string bigger(length, '\0');
    length = GetShortPathNameA(hostPath.c_str(), bigger.data(), length);
    if (length == 0 || length >= bigger.size()) return length == 0 ? static_cast<long>(GetLastError()) : kErrorGenFailure;
    result = bigger.substr(0, length);
  }
  // The emulated machine's drives keep no 8.3 names (see README.md): the short form is the
  // path given, not the short form of the machine directory's path.
  *shortPath = usesEmulatedMachine() ? path : result;
  return kErrorSuccess;
}

bool fileCanBeRead(const std::string& path) {
  // A directory does not open without FILE_FLAG_BACKUP_SEMANTICS: Windows opens no
  // directory as a file.
  const HANDLE file =
      CreateFileA(hostPathOf(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

long createDirectory(const std::string& path) {
  if (!nameCanBeWritten(path)) return kErrorInvalidName;
  if (CreateDirectoryA(hostPathOf(path).c_str(), nullptr)) return kErrorSuccess;
  return static_cast<long>(GetLastError());
}

long copyFile(const std::string& from, const std::string& to) {
  if (!nameCanBeWritten(to)) return kErrorInvalidName;
  const std::string source = hostPathOf(from);
  const std::string target = hostPathOf(to);
  long status = kErrorSuccess;
  const DWORD attributes = attributesOf(source, &status);
  if (attributes == INVALID_FILE_ATTRIBUTES) return status;
  if (isDirectory(attributes)) return kErrorAccessDenied;
  const DWORD targetAttributes = GetFileAttributesA(target.c_str());
  if (isDirectory(targetAttributes)) return kErrorAccessDenied;
  if (targetAttributes != INVALID_FILE_ATTRIBUTES) {
    // CopyFileA replaces no read-only or hidden file, nor one it may not open for writing.
    if ((targetAttributes & FILE_ATTRIBUTE_HIDDEN) != 0) return kErrorAccessDenied;
    status = writableInPlace(target, targetAttributes);
    if (status != kErrorSuccess) return status;
  }
  // CopyFileA writes its target in place; through a new file beside it, a copy that fails
  // part-way leaves the old target whole. The copy takes the source's attributes, as
  // CopyFileA gives them.
  removeLeftovers(target);
  const std::string temporary = newFileBeside(target);
  removeFile(temporary);
  if (!CopyFileA(source.c_str(), temporary.c_str(), TRUE)) {
    status = static_cast<long>(GetLastError());
    removeFile(temporary);
    return status;
  }
  status = static_cast<long>(moveIntoPlace(temporary, target));
  if (status != kErrorSuccess) removeFile(temporary);
  return status;
}

long readWholeFile(const std::string& path, std::string* content) {
  const HANDLE file =
      CreateFileA(hostPathOf(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<long>(GetLastError());
  std::string bytes;
  long status = kErrorSuccess;
  char buffer[65536];
  while (true) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      status = static_cast<long>(GetLastError());
      break;
    }
    if (n == 0) break;
    bytes.append(buffer, n);
  }
  CloseHandle(file);
  if (status == kErrorSuccess) *content = std::move(bytes);
  return status;
}

long replaceFileContent(const std::string& path, const std::string& content) {
  if (!nameCanBeWritten(path)) return kErrorInvalidName;
  const std::string hostPath = hostPathOf(path);
  long status = kErrorSuccess;
  const DWORD attributes = attributesOf(hostPath, &status);
  if (isDirectory(attributes)) return kErrorAccessDenied;
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // A missing directory on the way is the path's failure, not the file's.
    if (status != kErrorFileNotFound && status != kErrorPathNotFound) return status;
    return writeReplacing(hostPath, content, INVALID_FILE_ATTRIBUTES);
  }
  // A replacement ignores the old file's own protection, where the open for writing that
  // the file's owner expects would have honoured it.
  status = writableInPlace(hostPath, attributes);
  if (status != kErrorSuccess) return status;
  return writeReplacing(hostPath, content, attributes);
}

}  // namespace platform
