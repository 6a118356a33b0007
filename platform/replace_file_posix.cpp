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

// The file a replacement of a path reaches, as it was found before the new one is made.
struct Target {
  std::string file;  // the path, or the final target of its links
  struct stat old;   // the file there, when exists
  bool exists = false;
};

// Finds the file that path names and checks that a replacement may take its place. Returns
// 0, or the errno that refuses it.
int findTarget(const std::string& path, const ReplaceOptions& options, Target* target) {
  if (const int error = resolveLinks(path, &target->file); error != 0) return error;
  target->exists = ::stat(target->file.c_str(), &target->old) == 0;
  if (!target->exists && errno != ENOENT) return errno;
  if (target->exists && S_ISDIR(target->old.st_mode)) return EISDIR;
  // A rename ignores the old file's own protection, where the open for writing that the
  // file's owner expects would have honoured it (for root too, as the open would).
  if (target->exists && options.asOpenForWriting &&
      ::faccessat(AT_FDCWD, target->file.c_str(), W_OK, AT_EACCESS) != 0) {
    return errno;
  }
  return 0;
}

// Whether the target is something else than a regular file (a device, a pipe or a
// socket): no file to put another in the place of (a rename would put a plain file where
// /dev/full was), so it is written as an open for writing writes it.
bool isNoPlainFile(const Target& target) { return target.exists && !S_ISREG(target.old.st_mode); }

// Whether the new file must reach the disk before it takes the target's place.
bool flushesBefore(const Target& target, const ReplaceOptions& options) {
  return target.exists || options.flushesUnreplaced;
}

// Gives the finished new file at fd (closed here, whatever happens) what the old file had,
// flushes it where needed and renames it from newFile to the target's place. Returns 0 or
// the errno of the failure; the new file is then still at newFile.
int settleNewFile(int fd, const std::string& newFile, const Target& target, const ReplaceOptions& options) {
  int error = 0;
  // The owner before the mode: a change of owner clears the set-user-ID and set-group-ID
  // bits, which the mode then puts back.
  if (target.exists) keepOwner(fd, target.old);
  // The permissions are set outright, not through the process's file-creation mask: a copy
  // or a rewrite keeps what the file had.
  const bool setsMode = options.mode.has_value() || (target.exists && options.keepsOldMode);
  if (setsMode && ::fchmod(fd, options.mode ? *options.mode : target.old.st_mode & 07777) != 0) error = errno;
  // On the disk before it takes the old file's place, so that a crash leaves one or the other.
  if (error == 0 && flushesBefore(target, options) && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(newFile.c_str(), target.file.c_str()) != 0) error = errno;
  if (error != 0) return error;
  if (flushesBefore(target, options)) flushDirectory(directoryOf(target.file));
  return 0;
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

int readAll(int fd, std::string* bytes) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    bytes->append(buffer, static_cast<size_t>(n));
  }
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
  Target target;
  if (const int error = findTarget(path, options, &target); error != 0) return error;
  if (isNoPlainFile(target)) return writeToDevice(target.file, content);

  removeLeftovers(target.file);
  // A leftover of a process that died with this process's identifier is taken over.
  const std::string temporary = newFileName(target.file, static_cast<unsigned long>(::getpid()));
  ::unlink(temporary.c_str());
  const bool setsMode = options.mode.has_value() || (target.exists && options.keepsOldMode);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, setsMode ? 0600 : options.newFileMode);
  if (fd < 0) {
    const int error = errno;
    const bool noNewFileHere = error == EACCES || error == EPERM || error == EROFS;
    if (target.exists && options.asOpenForWriting && options.writesInPlace && noNewFileHere) {
      return writeInPlace(target.file, content);
    }
    return error;
  }
  if (const int error = writeAll(fd, content.data(), content.size()); error != 0) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return error;
  }
  const int error = settleNewFile(fd, temporary, target, options);
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

int moveWhole(const std::string& newFile, const std::string& path, const ReplaceOptions& options) {
  Target target;
  if (const int error = findTarget(path, options, &target); error != 0) return error;
  // What cannot take the new file's place by a rename gets its text: something else than a
  // file, or a file on another file system (the final target of a link).
  const auto copyInstead = [&]() {
    std::string content;
    const int in = ::open(newFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    int error = readAll(in, &content);
    ::close(in);
    if (error == 0) {
      error = isNoPlainFile(target) ? writeToDevice(target.file, content) : replaceWhole(target.file, content, options);
    }
    if (error == 0) ::unlink(newFile.c_str());
    return error;
  };
  if (isNoPlainFile(target)) return copyInstead();
  const int fd = ::open(newFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = settleNewFile(fd, newFile, target, options);
  return error == EXDEV ? copyInstead() : error;
}

int replaceContent(const std::string& path, const std::string& content) {
  return replaceWhole(path, content, ReplaceOptions{});
}

}  // namespace platform
