/*
 * Tests the file calls on real entries in temporary directories. std::filesystem serves only to
 * make links and to remember and restore the current directory. Where links of the needed kind
 * cannot be made, the test is skipped rather than failed.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "testsupport/files.h"

namespace platform {
namespace {

using testsupport::readFile;
using testsupport::writeFile;

TEST(FileSystem, TellsNamesDirectoriesAndSizes) {
  testsupport::TempDir dir;
  writeFile(dir.file("file"), "12345");
  testsupport::makeDirectories(dir.file("directory"));
  EXPECT_TRUE(nameTaken(dir.file("file")));
  EXPECT_TRUE(nameTaken(dir.file("directory")));
  EXPECT_FALSE(nameTaken(dir.file("missing")));
  EXPECT_FALSE(isDirectory(dir.file("file")));
  EXPECT_TRUE(isDirectory(dir.file("directory")));
  EXPECT_FALSE(isDirectory(dir.file("missing")));
  // The optional is compared with the number directly, so an empty result fails here too.
  EXPECT_EQ(5u, fileSize(dir.file("file")));
  EXPECT_FALSE(fileSize(dir.file("missing")).has_value());
}

TEST(FileSystem, ALinkIsANameEvenWhenItLeadsNowhereAndADirectoryThroughIt) {
  testsupport::TempDir dir;
  testsupport::makeDirectories(dir.file("directory"));
  std::error_code error;
  std::filesystem::create_symlink(dir.file("missing"), dir.file("dangling"), error);
  // The second link is tried only after the first succeeded; otherwise its outcome would overwrite
  // the first error.
  if (!error) std::filesystem::create_directory_symlink(dir.file("directory"), dir.file("to-directory"), error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  // The target was never created, so only a lookup that does not follow the link can find the
  // name.
  EXPECT_TRUE(nameTaken(dir.file("dangling")));
  EXPECT_TRUE(isDirectory(dir.file("to-directory")));
}

TEST(FileSystem, AFurtherNameSharesTheFileAndRemovingOneKeepsTheOther) {
  testsupport::TempDir dir;
  writeFile(dir.file("a"), "text");
  if (!addFileName(dir.file("a"), dir.file("b"))) GTEST_SKIP() << "no second names here";
  EXPECT_FALSE(addFileName(dir.file("a"), dir.file("b")));  // taken
  EXPECT_TRUE(removeFileName(dir.file("a")));
  // Both names led to one file, so its content must outlive the removal of the first name.
  EXPECT_EQ("text", readFile(dir.file("b")));
  EXPECT_FALSE(removeFileName(dir.file("a")));
}

TEST(FileSystem, RemovingNeverTakesADirectory) {
  testsupport::TempDir dir;
  testsupport::makeDirectories(dir.file("empty"));
  EXPECT_FALSE(removeFileName(dir.file("empty")));
  EXPECT_TRUE(isDirectory(dir.file("empty")));
}

TEST(FileSystem, ChangesTheCurrentDirectory) {
  testsupport::TempDir dir;
  testsupport::makeDirectories(dir.file("sub"));
  writeFile(dir.file("sub/inside"), "x");
  // The current directory belongs to the whole process, so it is remembered here and put back at
  // the end; later tests would otherwise start inside this temporary directory.
  const std::filesystem::path before = std::filesystem::current_path();
  EXPECT_FALSE(changeDirectory(dir.file("missing")));
  ASSERT_TRUE(changeDirectory(dir.file("sub")));
  // The bare name is found only if relative paths now start at sub.
  EXPECT_TRUE(nameTaken("inside"));
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace platform
