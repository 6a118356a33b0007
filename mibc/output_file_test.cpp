/*
 * Writes a result file over different earlier contents and reads it back to check that nothing of
 * the old text is left.
 */
#include "mibc/output_file.h"

#include <gtest/gtest.h>

#include "testsupport/files.h"

namespace mibc {
namespace {

TEST(OutputFile, HoldsExactlyWhatWasWrittenWhateverWasThereBefore) {
  testsupport::TempDir dir;
  const struct {
    const char* label;
    std::optional<std::string> before;
    std::string written;
  } cases[] = {
      {"new name", std::nullopt, "new\n"},
      {"longer earlier content is cut off", "a much longer earlier content\nof two lines\n", "short\n"},
      {"shorter earlier content", "x", "longer than before\n"},
      {"empty earlier file", "", "text\n"},
      {"nothing written", "earlier\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string name = dir.file("out.cfg");
    // The cases share one directory, so the file of the case before must go first.
    std::remove(name.c_str());
    if (c.before) testsupport::writeFile(name, *c.before);
    std::FILE* file = openOutputFile(name);
    ASSERT_NE(file, nullptr);
    std::fputs(c.written.c_str(), file);
    // Needs the stream still open, so it comes before fclose. On POSIX this is where 43 earlier
    // bytes are cut to the 6 of "short\n".
    EXPECT_TRUE(endOutputFile(file));
    EXPECT_EQ(0, std::fclose(file));
    EXPECT_EQ(c.written, testsupport::readTextFile(name).value_or("(none)"));
  }
}

TEST(OutputFile, ADirectoryDoesNotOpen) {
  testsupport::TempDir dir;
  testsupport::makeDirectories(dir.file("out.cfg"));
  EXPECT_EQ(nullptr, openOutputFile(dir.file("out.cfg")));
}

}  // namespace
}  // namespace mibc
