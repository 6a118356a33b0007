// The run's imported files: found by the import file search, parsed once, kept whole.
#include "mibc/module_library.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/temporary_file.h"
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

// An import pass gets the trace records of its file in its own trace file, whether the file
// is parsed for it, was parsed for a lookup, or was traced into another pass's file before.
TEST_F(ModuleLibraryTest, EveryImportPassGetsTheFilesTraceRecords) {
  testsupport::writeFile(dir_.file("if.mib"),
                         "IF-MIB DEFINITIONS ::= BEGIN\nifNumber OBJECT-TYPE SYNTAX INTEGER ACCESS read-only\n"
                         "    STATUS mandatory DESCRIPTION \"Count.\" ::= { interfaces 1 }\nEND\n");
  testsupport::writeFile(dir_.file("t.mib"), "T DEFINITIONS ::= BEGIN\nt OBJECT IDENTIFIER ::= { a 1 }\nEND\n");
  auto traceOf = [](const std::function<void(std::FILE*)>& pass) {
    std::FILE* file = platform::openTemporaryFile();
    pass(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
  };
  ModuleLibrary library;
  const std::string first = traceOf([&](std::FILE* out) { ASSERT_NE(library.loadTraced("IF-MIB", out), nullptr); });
  EXPECT_NE(first.find("#-OBJECT_DESCRIPTION: \"Count.\"\n"), std::string::npos) << first;
  EXPECT_EQ(library.load("IF-MIB")->trace, "") << "the records went to the pass's file";
  // The same file under another module name: its records are made again.
  EXPECT_EQ(traceOf([&](std::FILE* out) { library.loadTraced("if", out); }), first);

  const ParsedFile* looked = library.load("T");
  ASSERT_NE(looked, nullptr);
  EXPECT_EQ(traceOf([&](std::FILE* out) { library.loadTraced("T", out); }), looked->trace);
  EXPECT_NE(looked->trace, "");
}

}  // namespace
}  // namespace mibc
