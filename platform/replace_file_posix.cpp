#include "platform/replace_file_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <vector>

#include "platform/new_file_names.h"

namespace platform {
namespace {

// As many links as the kernel follows in one path before it answers ELOOP.
constexpr int kMaxLinks = 40;

// The directory that holds path, as a path to open.
std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The last name of path.
std::string nameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes content to what file names when that is no regular file (a device, a pipe), as an
// open for writing does; there is nothing to cut or flush.
int writeToDevice(const std::string& file, const std::string& content) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  int error = writeAll(fd, content.data(), content.size());
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Writes content over the file itself, as an open for writing in place does: for a file
// whose directory takes no new file. The text was prepared whole before, so only the write
// itself can fail part-way.
int writeInPlace(const std::string& file, const std::string& content) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = writeAll(fd, content.data(), content.size());
  if (error == 0 && ::ftruncate(fd, static_cast<off_t>(content.size())) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Flushes directory, so that a rename in it survives a power cut. It comes after the
// rename, when the new text is what every reader sees: a flush that fails (or a directory
// the process may not open) leaves the write done as the host keeps it, and is no failure
// of the write, which callers would report as a change not made.
void flushDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Gives the new file at fd the owner and group of the file it replaces. Only root may give
// a file away, and an owner only to a group of its own; where that is refused the new file
// keeps what it can (the group alone, or nothing), as after any rename, and the write goes on.
void keepOwner(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) == 0) return;
  const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  static_cast<void>(groupOnly);
}

}  // namespace

int writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int resolveLinks(const std::string& path, std::string* file) {
  std::string current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      // Not a link, or nothing there: whatever the write meets there it reports.
      *file = current;
      return 0;
    }
    std::vector<char> target(static_cast<size_t>(info.st_size) + 2);
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<size_t>(length) >= target.size()) {
      // Gone or changed meanwhile: the write meets it as it now is.
      *file = current;
      return 0;
    }
    const std::string next(target.data(), static_cast<size_t>(length));
    if (next.starts_with('/') || current.find('/') == std::string::npos) {
      current = next;
    } else {
      current = directoryOf(current) + "/" + next;
    }
  }
  return ELOOP;
}

void removeLeftovers(const std::string& file) {
  const std::string directory = directoryOf(file);
  const std::string name = nameOf(file);
  DIR* entries = ::opendir(directory.c_str());
  if (entries == nullptr) return;  // then the new file cannot be made there either
  std::vector<std::string> gone;
  while (const dirent* entry = ::readdir(entries)) {
    const std::optional<unsigned long> id = leftoverProcessId(entry->d_name, name);
    if (!id || *id > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) continue;
    // A process that runs, even one this process may not signal (EPERM), may still be
    // writing its new file; only one the host no longer knows is over.
    const pid_t pid = static_cast<pid_t>(*id);
    if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) gone.emplace_back(entry->d_name);
  }
  ::closedir(entries);
  for (const std::string& leftover : gone) ::unlink((directory + "/" + leftover).c_str());
}

int replaceWhole(const std::string& path, const std::string& content, const ReplaceOptions& options) {
  std::string file;
  if (const int error = resolveLinks(path, &file); error != 0) return error;
  struct stat old;
  const bool exists = ::stat(file.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (exists && S_ISDIR(old.st_mode)) return EISDIR;
  // A rename ignores the old file's own protection, where the open for writing that the
  // file's owner expects would have honoured it (for root too, as the open would).
  if (exists && options.asOpenForWriting && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  // A device, a pipe or a socket is no file to put another in the place of (a rename would
  // put a plain file where /dev/full was): it is written as an open for writing writes it.
  if (exists && !S_ISREG(old.st_mode)) return writeToDevice(file, content);

  removeLeftovers(file);
  // A leftover of a process that died with this process's identifier is taken over.
  const std::string temporary = newFileName(file, static_cast<unsigned long>(::getpid()));
  ::unlink(temporary.c_str());
  const bool setsMode = options.mode.has_value() || (exists && options.keepsOldMode);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, setsMode ? 0600 : options.newFileMode);
  if (fd < 0) {
    const int error = errno;
    const bool noNewFileHere = error == EACCES || error == EPERM || error == EROFS;
    if (exists && options.asOpenForWriting && options.writesInPlace && noNewFileHere) {
      return writeInPlace(file, content);
    }
    return error;
  }
  int error = writeAll(fd, content.data(), content.size());
  // The owner before the mode: a change of owner clears the set-user-ID and set-group-ID
  // bits, which the mode then puts back.
  if (error == 0 && exists) keepOwner(fd, old);
  // The permissions are set outright, not through the process's file-creation mask: a copy
  // or a rewrite keeps what the file had.
  if (error == 0 && setsMode && ::fchmod(fd, options.mode ? *options.mode : old.st_mode & 07777) != 0) error = errno;
  // On the disk before it takes the old file's place, so that a crash leaves one or the other.
  const bool flushes = exists || options.flushesUnreplaced;
  if (error == 0 && flushes && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  if (flushes) flushDirectory(directoryOf(file));
  return 0;
}

int replaceContent(const std::string& path, const std::string& content) {
  return replaceWhole(path, content, ReplaceOptions{});
}

}  // namespace platform
