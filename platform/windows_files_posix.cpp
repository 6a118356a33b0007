// Files of the emulated machine: Windows paths mapped into its directory, POSIX calls
// underneath (replace_file_posix.h for every write of a file), and errno turned into the
// status Windows would give.
#include "platform/windows_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/replace_file_posix.h"
#include "platform/host_status_posix.h"
#include "platform/windows_paths.h"
#include "platform/windows_paths_emulated.h"

namespace platform {
namespace {

// Turns the errno of a failed replacement into a status. A missing directory for the new
// file is a missing path, not a missing file.
long replacementStatus(int error) {
  if (error == 0) return kErrorSuccess;
  return error == ENOENT ? kErrorPathNotFound : statusOfErrno(error);
}

// Reads what is left of the file at fd into *bytes. Returns kErrorSuccess or a status.
long readRest(int fd, std::string* bytes) {
  const int error = readAll(fd, bytes);
  return error == 0 ? kErrorSuccess : statusOfErrno(error);
}

}  // namespace

bool directoryExists(const std::string& path) {
  struct stat info;
  return ::stat(hostPathOf(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

long shortPathOf(const std::string& path, std::string* shortPath) {
  // The emulated machine's file systems keep no 8.3 names: the short form is the path.
  struct stat info;
  if (::stat(hostPathOf(path).c_str(), &info) != 0) return statusOfErrno(errno);
  *shortPath = path;
  return kErrorSuccess;
}

bool fileCanBeRead(const std::string& path) {
  const int fd = ::open(hostPathOf(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Windows opens no directory as a file.
  struct stat info;
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular;
}

long createDirectory(const std::string& path) {
  if (!emulated::nameCanBeWritten(path)) return kErrorInvalidName;
  if (::mkdir(hostPathOf(path).c_str(), 0777) == 0) return kErrorSuccess;
  // A missing parent is a missing path, not a missing file.
  return errno == ENOENT ? kErrorPathNotFound : statusOfErrno(errno);
}

long copyFile(const std::string& from, const std::string& to) {
  if (!emulated::nameCanBeWritten(to)) return kErrorInvalidName;
  const int in = ::open(hostPathOf(from).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return statusOfErrno(errno);
  struct stat info;
  std::string content;
  long status = kErrorSuccess;
  if (::fstat(in, &info) != 0) {
    status = statusOfErrno(errno);
  } else if (!S_ISREG(info.st_mode)) {
    status = kErrorAccessDenied;
  } else {
    // Read whole first: a target written in place (its directory takes no new file) gets
    // the whole copy in one write.
    status = readRest(in, &content);
  }
  ::close(in);
  if (status != kErrorSuccess) return status;
  ReplaceOptions options;
  options.mode = info.st_mode & 07777;  // the copy has the source's permissions, as CopyFileA gives its attributes
  return replacementStatus(replaceWhole(hostPathOf(to), content, options));
}

long readWholeFile(const std::string& path, std::string* content) {
  const int fd = ::open(hostPathOf(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return statusOfErrno(errno);
  struct stat info;
  long status = kErrorSuccess;
  if (::fstat(fd, &info) != 0) {
    status = statusOfErrno(errno);
  } else if (!S_ISREG(info.st_mode)) {
    status = kErrorAccessDenied;
  } else {
    std::string bytes;
    status = readRest(fd, &bytes);
    if (status == kErrorSuccess) *content = std::move(bytes);
  }
  ::close(fd);
  return status;
}

long replaceFileContent(const std::string& path, const std::string& content) {
  if (!emulated::nameCanBeWritten(path)) return kErrorInvalidName;
  return replacementStatus(replaceContent(hostPathOf(path), content));
}

}  // namespace platform
