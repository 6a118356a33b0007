// The Windows forms of the test helpers that differ between hosts.
#include <windows.h>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <random>

#include "testsupport/files.h"

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
  std::random_device seed;
  std::mt19937_64 random(seed() ^ GetCurrentProcessId());
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    char name[32];
    snprintf(name, sizeof name, "qvtest.%08llx", static_cast<unsigned long long>(random() & 0xffffffffu));
    // The directory separator of the tests' own composed paths is "/", which Windows takes
    // as well; the base keeps the host's form.
    const std::string candidate = (base / name).string();
    if (CreateDirectoryA(candidate.c_str(), nullptr)) path_ = candidate;
  }
  if (path_.empty()) ADD_FAILURE() << "cannot create a temporary directory";
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ignored;
  // Files the programs under test made read-only must go too: Windows deletes no
  // read-only file.
  for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
    SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  fs::remove_all(path_, ignored);
}

void makeSymlink(const std::string& target, const std::string& link) {
  std::error_code ignored;
  fs::remove(link, ignored);
  fs::copy_file(target, link);
}

// Windows keeps no flag that holds off an administrator's programs: tests that need one
// skip.
ScopedImmutableFile::ScopedImmutableFile(std::string path) : path_(std::move(path)) {}

ScopedImmutableFile::~ScopedImmutableFile() = default;

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  if (const char* old = getenv(name_.c_str())) saved_ = old;
  // _putenv_s changes the C runtime's copy and the process's own block, which children get.
  _putenv_s(name_.c_str(), value ? value->c_str() : "");
}

ScopedEnv::~ScopedEnv() { _putenv_s(name_.c_str(), saved_ ? saved_->c_str() : ""); }

ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long long) : savedCurrent_(0), savedHandler_(nullptr) {
  ADD_FAILURE() << "Windows has no limit on the size of the files a process writes; skip this test there";
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() = default;

}  // namespace testsupport
