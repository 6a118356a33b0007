// The run's imported files: found by the import file search, parsed once, kept whole.
#include "mibc/module_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testsupport/files.h"

namespace mibc {
namespace {

// The library opens names relative to the working directory, as the import passes do.
class ModuleLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  testsupport::TempDir dir_;
  std::filesystem::path previous_;
};

TEST_F(ModuleLibraryTest, EachFileIsParsedOnceWithItsMessagesAndTraceKept) {
  testsupport::writeFile(dir_.file("if.mib"),
                         "IF-MIB DEFINITIONS ::= BEGIN\n"
                         "ifTable OBJECT-TYPE SYNTAX SEQUENCE OF IfEntry ACCESS not-accessible STATUS mandatory\n"
                         "    INDEX { a b } ::= { interfaces 2 }\n"
                         "END\n"
                         "IF-EXTRA DEFINITIONS ::= BEGIN\nEND\n");
  ModuleLibrary library;
  const ParsedFile* file = library.load("IF-MIB");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->fileName, "if.mib");
  ASSERT_TRUE(file->modules.has_value());
  EXPECT_EQ(file->modules->size(), 2u);
  EXPECT_EQ(file->messages, "\nLine: 3: Warning: Expected comma, found b");
  EXPECT_NE(file->trace.find("#-START_OBJECTNAME: ifTable\n"), std::string::npos);

  // Gone from the disk, the file is still known, under every module name that leads to it.
  std::filesystem::remove(dir_.file("if.mib"));
  EXPECT_EQ(library.load("if"), file);
  EXPECT_EQ(library.findModule("IF-EXTRA"), nullptr) << "its file would be if-extra.mib";
  EXPECT_EQ(library.findModule("IF-MIB"), &file->modules->front());
  EXPECT_EQ(library.findModule("if"), nullptr) << "two modules, neither of that name";
  EXPECT_EQ(library.load("NO-SUCH-MIB"), nullptr);
}

TEST_F(ModuleLibraryTest, AFailedParseKeepsItsTypesAndMessagesButNoModules) {
  testsupport::writeFile(dir_.file("t.mib"), "T DEFINITIONS ::= BEGIN\nT1 ::= INTEGER\nx OBJECT-TYPE\n");
  testsupport::writeFile(dir_.file("one.mib"), "ONE-MIB DEFINITIONS ::= BEGIN\nEND\n");
  ModuleLibrary library;
  const ParsedFile* file = library.load("T");
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->modules.has_value());
  ASSERT_EQ(file->types.size(), 1u);
  EXPECT_EQ(file->types[0].name, "T1");
  EXPECT_FALSE(file->messages.empty());
  EXPECT_EQ(library.findModule("T"), nullptr);
  // A file's only module stands for it whatever name led there.
  ASSERT_NE(library.findModule("ONE"), nullptr);
  EXPECT_EQ(library.findModule("ONE")->name, "ONE-MIB");
}

}  // namespace
}  // namespace mibc
