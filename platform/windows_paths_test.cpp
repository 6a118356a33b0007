/*
 * Checks how hostPathOf and windowsDirectory turn Windows paths and registry data into results,
 * with QV_MACHINE naming the emulated machine's directory. Each test sets that variable before its
 * first call, because the expected paths are built from its value.
 */
#include "platform/windows_paths.h"

#include <gtest/gtest.h>

#include "testsupport/files.h"

namespace platform {
namespace {

TEST(WindowsPaths, DrivesLieInTheMachineDirectory) {
  // The trailing slash is deliberate: the expected paths hold a single slash before drive_c, so
  // the directory must come back without it.
  testsupport::ScopedEnv machine("QV_MACHINE", "/m/machine/");
  const struct {
    std::string windows, host;
  } cases[] = {
      {"C:\\cygwin\\etc\\passwd", "/m/machine/drive_c/cygwin/etc/passwd"},
      {"C:/cygwin/etc/passwd", "/m/machine/drive_c/cygwin/etc/passwd"},
      {"c:\\Documents and Settings\\ann", "/m/machine/drive_c/Documents and Settings/ann"},
      {"D:\\homes\\", "/m/machine/drive_d/homes/"},
      {"C:", "/m/machine/drive_c"},
      {"C:\\", "/m/machine/drive_c/"},
      {"C:x\\y", "/m/machine/drive_c/x/y"},
      // No drive letter: separators change, the path stays where it is.
      {"cygwin\\etc\\passwd", "cygwin/etc/passwd"},
      {"/tmp\\x\\passwd", "/tmp/x/passwd"},
      {"\\\\server\\share\\f", "//server/share/f"},
      {"1:\\x", "1:/x"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.host, hostPathOf(c.windows)) << c.windows;
}

TEST(WindowsPaths, AHostPathIntoTheMachineDirectoryIsTakenAsItIs) {
  // As a Windows host names the machine directory: with a drive letter.
  testsupport::ScopedEnv machine("QV_MACHINE", "C:\\Temp\\machine");
  EXPECT_EQ("C:/Temp/machine/tool/fixagent.xml", hostPathOf("C:\\Temp\\machine\\tool\\fixagent.xml"));
  EXPECT_EQ("c:/temp/MACHINE/tool/x", hostPathOf("c:/temp/MACHINE/tool/x"));  // letter case aside
  // A shared prefix is not enough: machine2 is outside machine, so the path maps into drive_c.
  // Only the mapped part gets slashes; the directory keeps its own backslashes.
  EXPECT_EQ("C:\\Temp\\machine/drive_c/Temp/machine2/x", hostPathOf("C:\\Temp\\machine2\\x"));
}

TEST(WindowsPaths, MachineDirectoryIsReadAtEachCall) {
  testsupport::ScopedEnv first("QV_MACHINE", "/one");
  EXPECT_EQ("/one/drive_c/x", hostPathOf("C:\\x"));
  // Both settings are alive here, and a directory remembered from the first call would still give
  // /one.
  testsupport::ScopedEnv second("QV_MACHINE", "/two");
  EXPECT_EQ("/two/drive_c/x", hostPathOf("C:\\x"));
}

TEST(WindowsPaths, WindowsDirectoryIsTheMachinesSystemRoot) {
  testsupport::TempDir machine;
  testsupport::ScopedEnv env("QV_MACHINE", machine.path());
  EXPECT_EQ("C:\\Windows", windowsDirectory());  // no registry at all
  // Four backslashes in this source are two in the file, which the .reg format reads as one.
  testsupport::writeFile(machine.file("registry.reg"),
                         "Windows Registry Editor Version 5.00\n\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\n"
                         "\"SystemRoot\"=\"D:\\\\WINNT\"\n");
  EXPECT_EQ("D:\\WINNT", windowsDirectory());
}

}  // namespace
}  // namespace platform
