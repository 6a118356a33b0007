/*
 * Checks the wildcard matcher alone with a table of names and patterns, then the listing on real
 * temporary directories, where the two work together. The listing comes in the host's order, so
 * the names are sorted before they are compared.
 */
#include "platform/directory.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/paths.h"
#include "testsupport/files.h"

namespace platform {
namespace {

TEST(Wildcard, MatchesLikeTheHostDirectorySearch) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"a.jar", "*.jar", true},    {".jar", "*.jar", true},        {"a.jar.bak", "*.jar", false},
      {"a.jarx", "*.jar", false},  {"a.JAR", "*.jar", kWindowsHost},      {"x.y.jar", "*.jar", true},
      {"ab", "a?", true},          {"a", "a?", false},             {"anything", "*", true},
      {"", "*", true},             {"aXbXc", "a*b*c", true},       {"aXbX", "a*b*c", false},
      {"jar", "*.jar", false},     {"aaaaaaaaaaab", "*a*a*b", true},
  };
  // Windows' directory search matches names in any letter case, POSIX names are exact.
  for (const Case& c : cases) {
    EXPECT_EQ(c.matches, matchesWildcard(c.name, c.pattern)) << c.name << " ~ " << c.pattern;
  }
}

TEST(ListDirectory, ListsMatchingFilesAndDirectories) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("b.jar"), "");
  testsupport::writeFile(dir.file("a.jar"), "");
  testsupport::writeFile(dir.file("notes.txt"), "");
  // A directory whose name fits the pattern must be listed just as a file is.
  testsupport::makeDirectories(dir.file("classes.jar"));
  // A trailing slash must make no difference; the second listing passes the path without one.
  std::optional<std::vector<std::string>> names = listDirectory(dir.path() + "/", "*.jar");
  ASSERT_TRUE(names.has_value());
  std::sort(names->begin(), names->end());
  EXPECT_EQ((std::vector<std::string>{"a.jar", "b.jar", "classes.jar"}), *names);

  names = listDirectory(dir.path(), "*");
  ASSERT_TRUE(names.has_value());
  // Three files and one directory were made, so a count of 4 leaves no room for the dot entries.
  EXPECT_EQ(4u, names->size()) << "no . or .. entries";
}

TEST(ListDirectory, MissingDirectoryGivesNothing) {
  testsupport::TempDir dir;
  EXPECT_FALSE(listDirectory(dir.file("missing"), "*").has_value());
  // A plain file exists but cannot be opened as a directory, so it gives nothing rather than an
  // empty list.
  testsupport::writeFile(dir.file("file"), "");
  EXPECT_FALSE(listDirectory(dir.file("file"), "*").has_value());
}

}  // namespace
}  // namespace platform
