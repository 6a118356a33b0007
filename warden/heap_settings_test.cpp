/*
 * Writes each settings text to a temporary file, reads it back through readHeapSettings and
 * compares the three sizes, where 750, 64 and 40 are the defaults that remain when no line sets a
 * size.
 */
#include "warden/heap_settings.h"

#include <gtest/gtest.h>

#include "testsupport/files.h"

namespace {

HeapSizes read(const std::string& text) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("globalsettings.props"), text);
  std::FILE* file = std::fopen(dir.file("globalsettings.props").c_str(), "r");
  HeapSizes sizes;
  readHeapSettings(file, &sizes);
  std::fclose(file);
  return sizes;
}

// The number is taken after the line's first "=", so "a=5 JVMMAXHEAP=9" gives 5. In the last case
// the first read takes 1020 fillers and "JVM", the next starts at "MAXHEAP=5", and neither piece
// holds the key.
TEST(HeapSettings, KeysAnywhereInALineAndTheLastOneWins) {
  const std::string longLine(1023, 'x');  // fills one read, so the rest comes as a line of its own
  struct Case {
    std::string text;
    int max, min, newSpace;
  } cases[] = {
      {"", 750, 64, 40},
      {"JVMMAXHEAP=1024\nJVMMINHEAP=256\n", 1024, 256, 40},
      {"#JVMMAXHEAP=512\n", 512, 64, 40},
      {"JVMMINHEAP JVMMAXHEAP=300\n", 300, 300, 40},
      {"JVMNEWSPACE\nJVMMAXHEAP 100\n", 750, 64, 40},
      {"JVMMAXHEAP=100\nother=1\nJVMMAXHEAP=200\r\n", 200, 64, 40},
      {"JVMMAXHEAP= -12abc\nJVMMINHEAP=x\nJVMNEWSPACE=7=8", -12, 0, 7},
      {"a=5 JVMMAXHEAP=9\n", 5, 64, 40},
      {"JVMMAXHEAP=0\n", 0, 64, 40},
      {longLine + "JVMMAXHEAP=5\n", 5, 64, 40},
      {std::string(1020, 'x') + "JVMMAXHEAP=5\n", 750, 64, 40},  // the key is cut in two pieces
  };
  for (const Case& c : cases) {
    const HeapSizes sizes = read(c.text);
    // The label is cut to 40 characters because two cases are over a thousand long.
    EXPECT_EQ(c.max, sizes.max) << c.text.substr(0, 40);
    EXPECT_EQ(c.min, sizes.min) << c.text.substr(0, 40);
    EXPECT_EQ(c.newSpace, sizes.newSpace) << c.text.substr(0, 40);
  }
}

}  // namespace
