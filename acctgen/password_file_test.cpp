/*
 * Tests the rewrite at two levels. The first tests call passwordFileWithEntry on plain strings to
 * fix which lines stay and which go. The fixture then runs writeEntryToPasswordFile on a temporary
 * machine directory and compares the file, its backup and the directory listing, in success and in
 * failure.
 */
#include "acctgen/password_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>


#include <string>

#include "testsupport/files.h"

namespace acctgen {
namespace {

using testsupport::listNames;
using testsupport::readFile;
using testsupport::writeFile;

// Begins with a line break and ends without one, as the rewrite adds no separator of its own.
const std::string kEntry = "\nSALES\\ann:unused_by_nt/2000/xp:1107:10513:U-SALES\\ann:/home/ann:/bin/switch";

TEST(PasswordFileWithEntryTest, KeepsOtherEntriesAndDropsTheUsersAndNonEntries) {
  // The user's name is matched whole and in any case: sales\ANN goes, while SALES\annex and plain
  // ann stay. SALES\ann without a colon goes as a non-entry, and an empty name before a colon
  // still makes an entry.
  const std::string old =
      "root:x:0:0::/root:/bin/bash\n"
      "\n"
      "# no colon here\n"
      "sales\\ANN:old entry\n"
      "SALES\\annex:x:1:1::/home/annex:/bin/bash\n"
      "ann:local ann keeps her line\n"
      "dos:line\r\n"
      "\r\n"
      "SALES\\ann\n"
      ":empty name\n"
      "last:without line end";
  // The last old line has no line end; the break that opens kEntry keeps the two entries apart.
  EXPECT_EQ(
      "root:x:0:0::/root:/bin/bash\n"
      "SALES\\annex:x:1:1::/home/annex:/bin/bash\n"
      "ann:local ann keeps her line\n"
      "dos:line\r\n"
      ":empty name\n"
      "last:without line end" + kEntry,
      passwordFileWithEntry(old, "SALES\\ann", kEntry));
  EXPECT_EQ(kEntry, passwordFileWithEntry("", "SALES\\ann", kEntry));
  // The kept line's own break and the entry's leave a blank line between them. It has no colon, so
  // a later rewrite drops it.
  EXPECT_EQ("a:1\n" + kEntry, passwordFileWithEntry("a:1\nSALES\\ann:2", "SALES\\ann", kEntry));
}

// "bob:" and 1019 x make 1023 bytes, which is what a 1024-byte buffer holds besides its
// terminator.
TEST(PasswordFileWithEntryTest, LongLinesAndNamesAreWhole) {
  // A line that a 1024-byte line buffer would cut just before "SALES\ann:", making the
  // cut-off rest look like the user's entry.
  const std::string longLine = "bob:" + std::string(1019, 'x') + "SALES\\ann:tail\n";
  // The colon is at index 1500, so the line counts as an entry only if it is searched in full.
  const std::string noColonAtStart = std::string(1500, 'y') + ":late colon\n";
  EXPECT_EQ(longLine + noColonAtStart + kEntry,
            passwordFileWithEntry(longLine + noColonAtStart, "SALES\\ann", kEntry));

  // Names that agree in their first 256 characters are still different names.
  const std::string name(300, 'n');
  // Differs from name in the 300th character alone.
  const std::string other = std::string(299, 'n') + "m:other\n";
  EXPECT_EQ(other + kEntry, passwordFileWithEntry(other + name + ":old\n", name, kEntry));
}

// A password file on drive C: of an emulated machine.
class PasswordFileTest : public ::testing::Test {
 protected:
  std::string onDisk(const std::string& name) { return machine_.file("drive_c/cygwin/etc/" + name); }

  testsupport::TempDir machine_;
  // Must be declared after machine_, whose path it reads; members are initialised in order of
  // declaration.
  testsupport::ScopedEnv env_{"QV_MACHINE", machine_.path()};
  const std::string path_ = "C:\\cygwin\\etc\\passwd";
};

// Both files are written as bytes (platform/windows_files.h), so their lines end in LF
// alone on every host.
TEST_F(PasswordFileTest, RewritesTheFileAndKeepsItsBackup) {
  const std::string old = "root:x:0\nSALES\\Ann:old\nbob:x:1003\n";
  writeFile(onDisk("passwd"), old);
  // Must be overwritten: had it been used for the rebuild, root and bob would be missing from the
  // result.
  writeFile(onDisk("passwd.bak"), "an older backup\n");
  ASSERT_TRUE(writeEntryToPasswordFile(path_, "SALES\\ann", kEntry));
  EXPECT_EQ("root:x:0\nbob:x:1003\n" + kEntry, readFile(onDisk("passwd")));
  // The backup keeps the user's old entry too, since it is a copy taken before the rewrite.
  EXPECT_EQ(old, readFile(onDisk("passwd.bak")));
  // No temporary file may be left beside the two.
  EXPECT_EQ((std::vector<std::string>{"passwd", "passwd.bak"}), listNames(machine_.file("drive_c/cygwin/etc")));
}

TEST_F(PasswordFileTest, RewrittenFileKeepsItsMode) {
  QV_SKIP_ON_WINDOWS("file modes");
  writeFile(onDisk("passwd"), "root:x:0\nSALES\\Ann:old\n");
  // A newly created file commonly gets wider permissions than 0600, so this mode shows that the
  // old one was carried over.
  ASSERT_EQ(0, ::chmod(onDisk("passwd").c_str(), 0600));
  ASSERT_TRUE(writeEntryToPasswordFile(path_, "SALES\\ann", kEntry));
  EXPECT_EQ("root:x:0\n" + kEntry, readFile(onDisk("passwd")));
  struct stat info;
  ASSERT_EQ(0, ::stat(onDisk("passwd").c_str(), &info));
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(0600u, info.st_mode & 07777);
}

TEST_F(PasswordFileTest, MissingFileIsRebuiltFromAnEarlierBackupOnly) {
  testsupport::makeDirectories(machine_.file("drive_c/cygwin/etc"));
  // With neither file nor backup, the copy reports a missing file and the read of the backup then
  // fails, so nothing is created.
  EXPECT_FALSE(writeEntryToPasswordFile(path_, "SALES\\ann", kEntry));
  EXPECT_TRUE(listNames(machine_.file("drive_c/cygwin/etc")).empty());

  writeFile(onDisk("passwd.bak"), "root:x:0\nsales\\ann:old\n");
  ASSERT_TRUE(writeEntryToPasswordFile(path_, "SALES\\ann", kEntry));
  EXPECT_EQ("root:x:0\n" + kEntry, readFile(onDisk("passwd")));
  // There was no file to copy, so the earlier backup stays as it was, old entry included.
  EXPECT_EQ("root:x:0\nsales\\ann:old\n", readFile(onDisk("passwd.bak")));
}

TEST_F(PasswordFileTest, NeverRebuildsFromABackupOlderThanTheFile) {
  // The backup cannot be replaced (a directory is in its place), so only an older one
  // would be there to read: the file stays as it is.
  writeFile(onDisk("passwd"), "root:x:0\nnewer:entry\n");
  testsupport::makeDirectories(onDisk("passwd.bak"));
  writeFile(onDisk("passwd.bak/stale"), "root:x:0\n");
  EXPECT_FALSE(writeEntryToPasswordFile(path_, "SALES\\ann", kEntry));
  EXPECT_EQ("root:x:0\nnewer:entry\n", readFile(onDisk("passwd")));
  EXPECT_EQ((std::vector<std::string>{"passwd", "passwd.bak"}), listNames(machine_.file("drive_c/cygwin/etc")));
}

TEST_F(PasswordFileTest, CopyFailingPartWayKeepsTheOlderBackupOutOfUse) {
  QV_SKIP_ON_WINDOWS("a limit on the size of the files a process writes");
  // Over 100000 bytes, so a copy under the 50000-byte limit below breaks off part way. The last
  // line is absent from the older backup and would be lost in a rebuild from it.
  const std::string current = "root:x:0\n" + std::string(100000, 'x') + ":big\nadded:since the backup\n";
  writeFile(onDisk("passwd"), current);
  writeFile(onDisk("passwd.bak"), "root:x:0\n");
  {
    testsupport::ScopedFileSizeLimit limit(50000);
    EXPECT_FALSE(writeEntryToPasswordFile(path_, "SALES\\ann", kEntry));
  }
  EXPECT_EQ(current, readFile(onDisk("passwd")));
  // The broken copy must not have replaced or shortened the backup.
  EXPECT_EQ("root:x:0\n", readFile(onDisk("passwd.bak")));
  EXPECT_EQ((std::vector<std::string>{"passwd", "passwd.bak"}), listNames(machine_.file("drive_c/cygwin/etc")));
}

TEST_F(PasswordFileTest, DirectoryInPlaceOfTheFileIsLeftAlone) {
  // The copy has to fail with a code other than file not found, which would let the older backup
  // through to the rebuild.
  testsupport::makeDirectories(onDisk("passwd"));
  writeFile(onDisk("passwd.bak"), "root:x:0\n");
  EXPECT_FALSE(writeEntryToPasswordFile(path_, "SALES\\ann", kEntry));
  EXPECT_EQ("root:x:0\n", readFile(onDisk("passwd.bak")));
  EXPECT_TRUE(listNames(onDisk("passwd")).empty());
  EXPECT_EQ((std::vector<std::string>{"passwd", "passwd.bak"}), listNames(machine_.file("drive_c/cygwin/etc")));
}

}  // namespace
}  // namespace acctgen
