#include "platform/result_files.h"

#include <gtest/gtest.h>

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

TEST(ResultFiles, TakeTheirPlaceWholeAsHostText) {
  testsupport::TempDir dir;
  const std::string file = dir.file("x.cfg");
  // A free name, then a file replaced: both end as the host's text, with nothing beside.
  for (const char* text : {"first\nrun\n", "second\n"}) {
    ASSERT_EQ(ResultFileStatus::kWritten, writeResultFile(file, text));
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
  ASSERT_EQ(ResultFileStatus::kWritten, writeResultFile(dir.file("x.cfg"), "new\n"));
  EXPECT_EQ("new\n", testsupport::readTextFile(dir.file("x.cfg")));
  EXPECT_EQ("earlier\n", readFile(dir.file("x.cfg_1")));
}

TEST(ResultFiles, WhatCannotBeCreatedChangesNothing) {
  testsupport::TempDir dir;
  EXPECT_EQ(ResultFileStatus::kNotCreated, writeResultFile(dir.file("missing/x.cfg"), "text\n"));
  testsupport::makeDirectories(dir.file("x.cfg"));
  EXPECT_NE(ResultFileStatus::kWritten, writeResultFile(dir.file("x.cfg"), "text\n"));
  EXPECT_EQ((std::vector<std::string>{"x.cfg"}), listNames(dir.path()));  // the directory only
}

TEST(ResultFiles, AFileThatMayNotBeWrittenIsLeftAlone) {
  testsupport::TempDir dir;
  const std::string file = dir.file("x.cfg");
  writeFile(file, "earlier\n");
  testsupport::ScopedImmutableFile immutable(file);
  if (!immutable.made()) GTEST_SKIP() << "the file system keeps no immutable files";
  EXPECT_EQ(ResultFileStatus::kNotCreated, writeResultFile(file, "new\n"));
  EXPECT_EQ("earlier\n", readFile(file));
  EXPECT_EQ((std::vector<std::string>{"x.cfg"}), listNames(dir.path()));
}

}  // namespace
}  // namespace platform
