/*
 * Runs the directory check on small trees built in a temporary directory, one for each answer it
 * can give, then on the Java runtime of the build.
 */
#include "launcher/java_runtime_check.h"

#include <gtest/gtest.h>

#include "testsupport/files.h"

namespace {

TEST(JavaRuntimeCheck, SaysWhatItFoundInsteadOfARuntime) {
  testsupport::TempDir dir;
  // Empty files will do, since only the existence and kind of lib/modules and lib/rt.jar count,
  // not their content.
  testsupport::writeFile(dir.file("modern/lib/modules"), "");
  testsupport::writeFile(dir.file("older/lib/rt.jar"), "");
  testsupport::writeFile(dir.file("file"), "");
  // Here lib exists but holds neither file.
  testsupport::makeDirectories(dir.file("empty/lib"));
  EXPECT_EQ(std::nullopt, missingJavaRuntime(dir.file("modern/")));
  EXPECT_EQ(std::nullopt, missingJavaRuntime(dir.file("older")));
  EXPECT_EQ("nothing", missingJavaRuntime(dir.file("none/")));
  EXPECT_EQ("a file, not a directory", missingJavaRuntime(dir.file("file")));
  EXPECT_EQ("a directory without lib/modules or lib/rt.jar", missingJavaRuntime(dir.file("empty/")));
}

TEST(JavaRuntimeCheck, TheBuildsJavaRuntimeIsOne) {
  QV_SKIP_ON_WINDOWS("the build's Java development kit is a Linux one; there is none for Windows");
  EXPECT_EQ(std::nullopt, missingJavaRuntime(QV_JDK_HOME));
}

}  // namespace
