// Temporary directories, whole-file reads and writes, and environment changes for tests.
#ifndef QV_TESTSUPPORT_FILES_H_
#define QV_TESTSUPPORT_FILES_H_

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A fresh directory under the system's temporary directory, removed with everything in it
// when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Returns path() + "/" + relative.
  std::string file(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// Writes content to path, creating the directories above it. Fails the test on error.
void writeFile(const std::string& path, const std::string& content);
// Returns the whole content of path, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
bool fileExists(const std::string& path);

// Returns the text a program wrote as bytes through the C library in text mode, on a
// standard stream or into a file. On Windows text mode writes each line feed as CR LF: the
// pairs become line feeds again, and a line feed without its CR fails the calling test
// (the program wrote in the wrong mode). On POSIX the bytes are the text.
std::string hostText(const std::string& bytes);
// Returns the text of the file at path (hostText of its bytes), or nothing when it cannot
// be read.
std::optional<std::string> readTextFile(const std::string& path);
// Creates path and the directories above it.
void makeDirectories(const std::string& path);
// Creates a symbolic link at link pointing to target (replacing an existing link). On
// Windows, where making links needs a right tests do not have, link becomes a copy of the
// file target instead.
void makeSymlink(const std::string& target, const std::string& link);
// Returns the names in dir, sorted.
std::vector<std::string> listNames(const std::string& dir);

// Makes the file at path immutable for the life of the object: no process, root
// included, may write it, rename over it or remove it, as an administrator's
// `chattr +i` does. made() says whether the host and its file system allowed it (only
// POSIX file systems that keep the flag do; tests skip without it).
class ScopedImmutableFile {
 public:
  explicit ScopedImmutableFile(std::string path);
  ~ScopedImmutableFile();
  ScopedImmutableFile(const ScopedImmutableFile&) = delete;
  ScopedImmutableFile& operator=(const ScopedImmutableFile&) = delete;

  bool made() const { return made_; }

 private:
  std::string path_;
  bool made_ = false;
};

// Sets (or, with nothing, unsets) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

// Lowers the largest file this process may write, as a full disk would stop a write
// part-way, for the life of the object; a write past the limit fails instead of ending the
// process.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(unsigned long long bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  unsigned long long savedCurrent_;
  void (*savedHandler_)(int);
};

// Skips the calling test on Windows, saying why: for what only a POSIX host has
// (/dev/full, a limit on the size of the files a process writes, file modes).
#ifdef _WIN32
#define QV_SKIP_ON_WINDOWS(reason) GTEST_SKIP() << "needs a POSIX host: " << (reason)
#else
#define QV_SKIP_ON_WINDOWS(reason) static_cast<void>(0)
#endif

}  // namespace testsupport

#endif  // QV_TESTSUPPORT_FILES_H_
