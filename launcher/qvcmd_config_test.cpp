// The option list the command object hands to the virtual machine, without starting one.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "launcher/jvm_features.h"
#include "launcher/qvcmd.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "testsupport/files.h"
#include "testsupport/launcher_installation.h"

namespace {

using testsupport::ScopedEnv;
using Options = std::vector<std::string>;

// The host's separators: "/" and ":" on POSIX, "\" and ";" on Windows.
const std::string S(1, platform::kDirSeparator);
const std::string L(1, platform::kPathListSeparator);

// A value that defines a variable for the launcher: the empty one where the C runtime can
// hold it. Windows' runtime removes a variable set to the empty value.
const char* const kDefined = platform::kWindowsHost ? "1" : "";

// b + relative, relative given with "/" between names, in the host's form.
std::string under(const std::string& b, std::string relative) {
  // Only relative is converted; b is taken to be in the host's form already.
  for (char& c : relative) {
    if (c == '/') c = platform::kDirSeparator;
  }
  return b + relative;
}

// entries joined by the host's path-list separator.
std::string list(std::initializer_list<std::string> entries) {
  std::string joined;
  // The separator goes in front of each entry but the first: "a" and "b" give "a:b" on POSIX.
  for (const std::string& entry : entries) joined += (joined.empty() ? "" : L) + entry;
  return joined;
}

// The command object runs inside the test process, so both see the same process id.
const std::string kPid = std::to_string(platform::currentProcessId());

// Opens the protected assembly step to the tests. No virtual machine is created, so the list can
// be compared as plain strings.
class AssemblingCommand : public QvCMD {
 public:
  AssemblingCommand(const std::string& name, Options subclassOptions = {})
      : QvCMD(name, "com/x/Main"), subclassOptions_(std::move(subclassOptions)) {}
  // Call it once per object: a second call would append the whole list again.
  Options assemble() {
    assembleJVMOptions();
    return jvmOptions();
  }
  // assembleJVMOptions calls this before adding its own options, which puts the constructor's
  // options at the front.
  void localVMargs(JavaVMInitArgs*) override {
    for (const auto& option : subclassOptions_) addJVMOption(option);
  }

 private:
  Options subclassOptions_;
};

// Gives each test a bare environment and a temporary machine directory whose registry file names
// base_ as the installation directory.
class JvmConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Variables that change the option list are removed first, so that the environment of whoever
    // runs the tests cannot alter the result.
    for (const char* name : {"QV_USE_ENV", "SHLIB_PATH", "JAVA_HOME", "CLASSPATH", "QV_VERBOSE_TRACE", "QV_GC_TRACE",
                             "QV_EPROF_TRACE", "QV_JVM_OPTS", "FOREGROUND", "DISPLAY", "BROWSER", "QV_SHOW_JVM_OPTS",
                             "QV_DTRACE"}) {
      env_.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
    }
    set("PATH", "/usr/bin:/bin");
    set("QV_MACHINE", dir_.file("machine"));
    base_ = dir_.path() + S + "inst";
    // Only the directory itself is made; a test that needs jars writes them, and without any the
    // class path holds just qv.jar and the web entries.
    testsupport::makeDirectories(base_);
    setInstallPath(base_);
  }
  void set(const char* name, std::optional<std::string> value) {
    // Each setting is held in env_ and lives as long as the fixture. An empty optional removes the
    // variable.
    env_.push_back(std::make_unique<ScopedEnv>(name, std::move(value)));
  }
  void setInstallPath(const std::string& path) {
    // Overwrites the file written before. A command that has already looked up its base path keeps
    // the old one.
    testsupport::writeFile(dir_.file("machine/registry.reg"),
                           "Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\Vantorix\\Settings]\n"
                           "\"InstallPath\"=\"" + testsupport::regString(path) + "\"\n");
  }
  // The list without the subclass's options, from -Xms to -Dqv.path, as a plain command
  // with no optional variables gets it.
  Options commonOptions(const std::string& b, const std::string& classPath) {
    // These are 23 entries. The two empty ones, at indexes 10 and 11, belong to qv.display and
    // qv.browser, whose variables SetUp removes.
    return {"-Xms16m", "-Xmx128m", "-Xmn8m",
            "-XX:SurvivorRatio=3", "-XX:TargetSurvivorRatio=75", "-XX:MinHeapFreeRatio=30",
            "-XX:MaxHeapFreeRatio=50", "-XX:+UseCMSCompactAtFullCollection",
            "-Dsun.rmi.dgc.server.gcInterval=1800000", "-Dsun.rmi.dgc.client.gcInterval=1800000",
            "", "", "-DQV_BASE_DIR=" + b, "-Dnetworkaddress.cache.ttl=30",
            "-Djava.class.path=" + classPath, "-Djava.home=" + under(b, "/j2re/"),
            "-Djava.library.path=" + list({under(b, "/lib/"), under(b, "/j2re/lib/"), under(b, "/corvanewebadmin/lib")}),
            // These two templates carry a "/" of their own on either host.
            "-Djava.security.policy=" + b + S + "config/java.policy", "-Dqv.codeBase=" + b + S + "lib/*",
            "-Djava.protocol.handler.pkgs=org.apache.naming.resources", "-ea",
            "-DPROCESSID=" + kPid, "-Dqv.path=/usr/bin:/bin"};
  }
  std::string webEntries(const std::string& b) {
    // Both directories close the class path of every command but the domain manager, whether or
    // not they exist.
    return list({under(b, "/corvanewebadmin/webapps/ROOT/ui/jsp/resources"), under(b, "/corvanewebadmin/lib")});
  }
  static std::string optionWithPrefix(const Options& options, const std::string& prefix) {
    for (const auto& option : options) {
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (option.rfind(prefix, 0) == 0) return option;
    }
    return "<none>";
  }

  // Members are destroyed in reverse order, so the environment settings go before the directory
  // they point into.
  testsupport::TempDir dir_;
  std::string base_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};

TEST_F(JvmConfigTest, PlainCommandGetsTheCommonListInOrder) {
  const std::string& b = base_;
  // x.jar is written before b.jar to show the sorting, and readme.txt to show that only jars are
  // taken.
  for (const char* jar : {"patch/a.jar", "lib/qv.jar", "lib/x.jar", "lib/b.jar", "lib/readme.txt", "j2re/lib/rt.jar"}) {
    testsupport::writeFile(b + "/" + jar, "");
  }
  AssemblingCommand command("qvnode", {"-client", "-Xint"});
  Options expected = {"-client", "-Xint"};
  for (auto& option : commonOptions(b, list({under(b, "/patch/a.jar"), under(b, "/lib/qv.jar"), under(b, "/lib/b.jar"),
                                            under(b, "/lib/x.jar"), under(b, "/j2re/lib/rt.jar"), webEntries(b)}))) {
    expected.push_back(option);
  }
  EXPECT_EQ(expected, command.assemble());
}

TEST_F(JvmConfigTest, WithoutRegistryTheWorkingDirectoryIsTheBase) {
  // SetUp has written this file; without it the lookup falls back to the working directory.
  std::filesystem::remove(dir_.file("machine/registry.reg"));
  // The system reports the working directory with symbolic links resolved, so the expected path
  // has to be resolved too.
  const std::string work = (std::filesystem::canonical(dir_.path()) / "work").string();
  testsupport::makeDirectories(work);
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(work);
  AssemblingCommand command("qvversion");
  const Options options = command.assemble();
  // The working directory belongs to the whole process, so it is put back before the comparison.
  std::filesystem::current_path(saved);
  EXPECT_EQ(commonOptions(work, list({under(work, "/lib/qv.jar"), webEntries(work)})), options);
}

TEST_F(JvmConfigTest, OverlongInstallPathKeepsTheWorkingDirectory) {
  setInstallPath("/" + std::string(260, 'p'));  // with its terminator too long for the 260-byte read
  const std::string cwd = std::filesystem::current_path().string();
  // Every check makes a new command, because an object caches its first answer.
  EXPECT_EQ(cwd, AssemblingCommand("qvversion").readBasePath());
  // 259 characters and the terminator make exactly 260 bytes, the longest value still read.
  setInstallPath("/" + std::string(258, 'p'));
  EXPECT_EQ("/" + std::string(258, 'p'), AssemblingCommand("qvversion").readBasePath());
}

TEST_F(JvmConfigTest, InstallDirectoryIsInsertedOnceEvenWhenItHoldsThePlaceholder) {
  setInstallPath("/opt/%b/x");
  AssemblingCommand command("qvversion");
  std::string s = "%b/lib:%b";
  command.insertInstallDir(s);
  // Both placeholders of s are replaced, while the "%b" that came in with the base stays.
  EXPECT_EQ("/opt/%b/x/lib:/opt/%b/x", s);
  set("QV_USE_ENV", kDefined);
  set("CLASSPATH", "%b/extra.jar");
  // The user's entry is expanded once and comes first. No jars are listed, since this base
  // directory holds none.
  EXPECT_EQ(list({"/opt/%b/x/extra.jar", under("/opt/%b/x", "/lib/qv.jar"), webEntries("/opt/%b/x")}),
            command.readClassPath());
}

TEST_F(JvmConfigTest, UserEnvironmentReplacesPathsOnlyWithQvUseEnv) {
  set("CLASSPATH", "%b/extra.jar");
  set("JAVA_HOME", "/usr/lib/jvm/x");
  set("SHLIB_PATH", "/native");
  {
    // Without QV_USE_ENV the three variables are set but have no effect.
    AssemblingCommand command("qvversion");
    EXPECT_EQ(list({under(base_, "/lib/qv.jar"), webEntries(base_)}), command.readClassPath());
    EXPECT_EQ(under(base_, "/j2re/"), command.readJavaHome());
  }
  set("QV_USE_ENV", kDefined);
  {
    AssemblingCommand command("qvversion");
    EXPECT_EQ(list({base_ + "/extra.jar", under(base_, "/lib/qv.jar"), webEntries(base_)}), command.readClassPath());
    // Taken unchanged, so no separator is added at the end.
    EXPECT_EQ("/usr/lib/jvm/x", command.readJavaHome());
    EXPECT_EQ(list({"/native", under(base_, "/corvanewebadmin/lib")}), command.readShlibPath());
  }
  set("JAVA_HOME", std::nullopt);
  {
    AssemblingCommand command("qvversion");
    // QV_USE_ENV alone changes nothing: a variable that is not set still gives the default.
    EXPECT_EQ(under(base_, "/j2re/"), command.readJavaHome());
  }
}

TEST_F(JvmConfigTest, AnEmptyShlibPathGetsNoSeparator) {
  QV_SKIP_ON_WINDOWS("Windows' C runtime removes a variable set to the empty value");
  set("QV_USE_ENV", "");
  set("SHLIB_PATH", "");
  AssemblingCommand command("qvversion");
  // An empty value replaces the default directories rather than being ignored, and the web
  // directory is then the first entry.
  EXPECT_EQ(base_ + "/corvanewebadmin/lib", command.readShlibPath());
}

TEST_F(JvmConfigTest, OptionalVariablesAddOptionsInTheirPlaces) {
  set("DISPLAY", ":0");
  set("BROWSER", "");
  set("QV_VERBOSE_TRACE", kDefined);
  set("QV_GC_TRACE", "1");
  set("QV_EPROF_TRACE", "1");
  set("QV_JVM_OPTS", "-Xss256k  -Dfoo=bar");
  set("FOREGROUND", kDefined);
  AssemblingCommand command("qvnode");
  const Options options = command.assemble();
  // The six are the class trace, the collector log, the recording, two options from QV_JVM_OPTS
  // and FOREGROUND. DISPLAY and BROWSER add none, as their places exist in the plain list too.
  ASSERT_EQ(23u + 6u, options.size());
  EXPECT_EQ("-Dqv.display=:0", options[10]);
  EXPECT_EQ("", options[11]) << "an empty variable gives an empty option";
  // The machine linked here is Java 17 (on Windows the stand-in jvm.dll answers as one):
  // unified logging, the Flight Recorder for profiles.
  ASSERT_TRUE(jvmIsJava9OrLater());
  const std::string logs = base_ + S + "logs/";
  // Index 20 is -ea and index 27 the process id, so the range covers everything inserted between
  // them. The double blank in QV_JVM_OPTS leaves no empty option behind.
  EXPECT_EQ((Options{"-ea", "-verbose:class", "-Xlog:gc:file=" + logs + "qvnode.gc.log",
                     "-XX:StartFlightRecording=dumponexit=true,filename=" + logs + "qvnode." + kPid + ".jfr",
                     "-Xss256k", "-Dfoo=bar", "-DFOREGROUND=true", "-DPROCESSID=" + kPid}),
            Options(options.begin() + 20, options.begin() + 28));
}

TEST_F(JvmConfigTest, HeapSizesComeFromSetHeapOnlyWithAMaximum) {
  AssemblingCommand given("qvx");
  given.setHeap(750, 64, 40);
  Options options = given.assemble();
  EXPECT_EQ((Options{"-Xms64m", "-Xmx750m", "-Xmn40m"}), Options(options.begin(), options.begin() + 3));
  AssemblingCommand defaults("qvx");
  // A maximum of 0 discards the other two values as well.
  defaults.setHeap(0, 64, 40);
  options = defaults.assemble();
  EXPECT_EQ((Options{"-Xms16m", "-Xmx128m", "-Xmn8m"}), Options(options.begin(), options.begin() + 3));
}

TEST_F(JvmConfigTest, DomainManagerHasItsOwnClassPathAndOptions) {
  set("QV_USE_ENV", kDefined);
  set("CLASSPATH", "/ignored.jar");
  // Neither this jar nor the user's class path may show up for the domain manager, though
  // QV_USE_ENV is defined.
  testsupport::writeFile(base_ + "/lib/other.jar", "");
  AssemblingCommand command("qvdomainmgr");
  ::testing::internal::CaptureStdout();
  // Assembling the list prints the class path line, hence the capture around it.
  const Options options = command.assemble();
  const std::string classPath = list({under(base_, "/j2re/lib/tools.jar"), under(base_, "/jboss/bin/run.jar")});
  EXPECT_EQ("*** classPath=" + classPath + "\n", ::testing::internal::GetCapturedStdout());
  EXPECT_EQ("-Djava.class.path=" + classPath, optionWithPrefix(options, "-Djava.class.path="));
  // The 23 common options and the four that only this command gets, which stand at the very end.
  ASSERT_EQ(27u, options.size());
  EXPECT_EQ((Options{"-Dprogram.name=" + under(base_, "/run.bat"), "-DJBOSS_HOME=jboss",
                     "-Dorg.jboss.net.protocol.file.decodeFilePaths=true", "-Djboss.server.name=vantorix"}),
            Options(options.end() - 4, options.end()));
}

TEST_F(JvmConfigTest, JarsOfADirectoryAreSortedAndQvJarListedOnce) {
  for (const char* jar : {"z.jar", "qv.jar", "a.jar", "m.jar"}) testsupport::writeFile(base_ + "/lib/" + jar, "");
  // Only "qv.jar" itself is left out; on Windows, whose file names ignore letter case,
  // QV.jar would be the same file.
  const bool upperCaseJar = !platform::kWindowsHost;
  if (upperCaseJar) testsupport::writeFile(base_ + "/lib/QV.jar", "");
  AssemblingCommand command("qvversion");
  const std::string lib = under(base_, "/lib/");
  const std::string others = list({lib + "a.jar", lib + "m.jar", lib + "z.jar"});
  // Upper-case letters sort before lower-case ones, so QV.jar comes ahead of a.jar.
  const std::string listed = upperCaseJar ? list({lib + "QV.jar", others}) : others;
  EXPECT_EQ(listed, command.getFilesFromDir(lib, "jar"));
  // qv.jar precedes the sorted jars although its name would put it between m.jar and z.jar.
  EXPECT_EQ(list({lib + "qv.jar", listed, webEntries(base_)}), command.readClassPath());
}

TEST_F(JvmConfigTest, GenOptionStringIsEmptyForAnEmptyValue) {
  AssemblingCommand command("qvx");
  // A std::string argument selects the string overload and a literal the pointer one, so the lines
  // below cover the empty case of both, and null for the second.
  EXPECT_EQ("-Xms16m", command.genOptionString("ms", std::string("16m"), "-X", ""));
  EXPECT_EQ("-Djava.home=/x/", command.genOptionString("java.home", "/x/", "-D", "="));
  EXPECT_EQ("", command.genOptionString("a", std::string(), "-D", "="));
  EXPECT_EQ("", command.genOptionString("a", static_cast<const char*>(nullptr), "-D", "="));
  EXPECT_EQ("", command.genOptionString("a", "", "-D", "="));
}

}  // namespace
