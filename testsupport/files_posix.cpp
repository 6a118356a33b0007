// The POSIX forms of the test helpers that differ between hosts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "testsupport/files.h"

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "qvtest.XXXXXX").string();
  // mkdtemp writes the generated name over the six X's in pattern's own buffer, so pattern itself
  // holds the finished path afterwards.
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) ADD_FAILURE() << "cannot create a temporary directory";
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Files the programs under test made read-only must go too.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  // The error_code overload reports failure without throwing; an exception leaving a destructor
  // would end the test process.
  fs::remove_all(path_, ignored);
}

void makeSymlink(const std::string& target, const std::string& link) {
  std::error_code ignored;
  // create_symlink throws when link already exists, so an old one goes first. Finding none is no
  // error.
  fs::remove(link, ignored);
  fs::create_symlink(target, link);
}

namespace {

// Sets or clears the immutable flag of path. Returns whether it is as asked.
bool setImmutable(const std::string& path, bool on) {
  // Opened for reading because a file that is already immutable refuses to be opened for writing,
  // and clearing the flag must still work. O_NONBLOCK keeps a FIFO without a writer from blocking
  // here.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    // The other flags read above are written back unchanged.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return done;
}

}  // namespace

ScopedImmutableFile::ScopedImmutableFile(std::string path) : path_(std::move(path)) {
  made_ = setImmutable(path_, true);
}

ScopedImmutableFile::~ScopedImmutableFile() {
  if (made_) setImmutable(path_, false);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  // Saved before the change; an unset variable leaves saved_ empty, so the destructor unsets it
  // again.
  if (const char* old = getenv(name_.c_str())) saved_ = old;
  if (value) {
    setenv(name_.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (saved_) {
    setenv(name_.c_str(), saved_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long long bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  savedCurrent_ = limit.rlim_cur;
  // Only the soft limit moves. The hard limit stays, which lets the destructor raise it again
  // without privilege.
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  EXPECT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit));
  // With the signal ignored, a write past the limit fails with EFBIG instead of killing the
  // process.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(savedCurrent_);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, savedHandler_);
}

}  // namespace testsupport
