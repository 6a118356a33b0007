#include "platform/result_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "testsupport/files.h"

namespace platform {
namespace {

using testsupport::listNames;
using testsupport::readFile;
using testsupport::writeFile;

// Writes text as the program's finished new file beside the result (its host text, as a
// C stream in text mode writes it) and returns its path.
std::string newFileWith(const testsupport::TempDir& dir, const std::string& text) {
  const std::string path = dir.file("x.new-result");
  std::FILE* file = std::fopen(path.c_str(), "w");
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return path;
  std::fputs(text.c_str(), file);
  std::fclose(file);
  return path;
}

TEST(ResultFiles, TakeTheirPlaceWhole) {
  testsupport::TempDir dir;
  const std::string file = dir.file("x.cfg");
  // A free name, then a file replaced: each time the new file is gone into its place.
  for (const char* text : {"first\nrun\n", "second\n"}) {
    ASSERT_EQ(ResultFileStatus::kWritten, moveResultFile(newFileWith(dir, text), file));
    EXPECT_EQ(text, testsupport::readTextFile(file));
    EXPECT_EQ((std::vector<std::string>{"x.cfg"}), listNames(dir.path()));
  }
}

TEST(ResultFiles, AnotherNameOfTheEarlierFileKeepsTheEarlierText) {
  // A program keeps its earlier result under a second name of the same file (smic's
  // generation 1): the new result takes the name's place, never the file's data.
  testsupport::TempDir dir;
  writeFile(dir.file("x.cfg"), "earlier\n");
  std::error_code error;
  std::filesystem::create_hard_link(dir.file("x.cfg"), dir.file("x.cfg_1"), error);
  if (error) GTEST_SKIP() << "no second names here: " << error.message();
  ASSERT_EQ(ResultFileStatus::kWritten, moveResultFile(newFileWith(dir, "new\n"), dir.file("x.cfg")));
  EXPECT_EQ("new\n", testsupport::readTextFile(dir.file("x.cfg")));
  EXPECT_EQ("earlier\n", readFile(dir.file("x.cfg_1")));
}

TEST(ResultFiles, WhatCannotBeCreatedChangesNothing) {
  testsupport::TempDir dir;
  const std::string newFile = newFileWith(dir, "text\n");
  EXPECT_EQ(ResultFileStatus::kNotCreated, moveResultFile(newFile, dir.file("missing/x.cfg")));
  testsupport::makeDirectories(dir.file("x.cfg"));
  EXPECT_NE(ResultFileStatus::kWritten, moveResultFile(newFile, dir.file("x.cfg")));
  // The directory as it was, and the new file still there for its owner to remove.
  EXPECT_EQ((std::vector<std::string>{"x.cfg", "x.new-result"}), listNames(dir.path()));
  EXPECT_EQ((std::vector<std::string>{}), listNames(dir.file("x.cfg")));
}

TEST(ResultFiles, AFileThatMayNotBeWrittenIsLeftAlone) {
  testsupport::TempDir dir;
  const std::string file = dir.file("x.cfg");
  writeFile(file, "earlier\n");
  testsupport::ScopedImmutableFile immutable(file);
  if (!immutable.made()) GTEST_SKIP() << "the file system keeps no immutable files";
  EXPECT_EQ(ResultFileStatus::kNotCreated, moveResultFile(newFileWith(dir, "new\n"), file));
  EXPECT_EQ("earlier\n", readFile(file));
  EXPECT_EQ((std::vector<std::string>{"x.cfg", "x.new-result"}), listNames(dir.path()));
}

TEST(ResultFiles, ALinkIsWrittenThroughWhereverItLeads) {
  QV_SKIP_ON_WINDOWS("symbolic links");
  testsupport::TempDir dir;
  // A file beside, a file on another file system where the host has one at hand (the new
  // file cannot be renamed there and gives its text instead), and a device.
  std::vector<std::string> targets = {dir.file("kept/x.cfg"), "/dev/null"};
  struct stat here, shm;
  const std::string elsewhere = "/dev/shm/qv-result-" + std::to_string(::getpid());
  if (::stat(dir.path().c_str(), &here) == 0 && ::stat("/dev/shm", &shm) == 0 && here.st_dev != shm.st_dev) {
    targets.push_back(elsewhere);
  }
  for (const std::string& target : targets) {
    if (target != "/dev/null") writeFile(target, "earlier\n");
    testsupport::makeSymlink(target, dir.file("x.cfg"));
    EXPECT_EQ(ResultFileStatus::kWritten, moveResultFile(newFileWith(dir, "new\n"), dir.file("x.cfg"))) << target;
    std::error_code error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("x.cfg"), error)) << target;
    EXPECT_FALSE(testsupport::fileExists(dir.file("x.new-result"))) << target;
    if (target != "/dev/null") {
      EXPECT_EQ("new\n", readFile(target)) << target;
    }
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  std::remove(elsewhere.c_str());
}

}  // namespace
}  // namespace platform
