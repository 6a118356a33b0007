// The option list the command object hands to the virtual machine, without starting one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "launcher/jvm_features.h"
#include "launcher/qvcmd.h"
#include "testsupport/files.h"

namespace {

using testsupport::ScopedEnv;
using Options = std::vector<std::string>;

class AssemblingCommand : public QvCMD {
 public:
  AssemblingCommand(const std::string& name, Options subclassOptions = {})
      : QvCMD(name, "com/x/Main"), subclassOptions_(std::move(subclassOptions)) {}
  Options assemble() {
    assembleJVMOptions();
    return jvmOptions();
  }
  void localVMargs(JavaVMInitArgs*) override {
    for (const auto& option : subclassOptions_) addJVMOption(option);
  }

 private:
  Options subclassOptions_;
};

class JvmConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"QV_USE_ENV", "SHLIB_PATH", "JAVA_HOME", "CLASSPATH", "QV_VERBOSE_TRACE", "QV_GC_TRACE",
                             "QV_EPROF_TRACE", "QV_JVM_OPTS", "FOREGROUND", "DISPLAY", "BROWSER", "QV_SHOW_JVM_OPTS",
                             "QV_DTRACE"}) {
      env_.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
    }
    set("PATH", "/usr/bin:/bin");
    set("QV_MACHINE", dir_.file("machine"));
    base_ = dir_.file("inst");
    testsupport::makeDirectories(base_);
    setInstallPath(base_);
  }
  void set(const char* name, std::optional<std::string> value) {
    env_.push_back(std::make_unique<ScopedEnv>(name, std::move(value)));
  }
  void setInstallPath(const std::string& path) {
    testsupport::writeFile(dir_.file("machine/registry.reg"),
                           "Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\Vantorix\\Settings]\n"
                           "\"InstallPath\"=\"" + path + "\"\n");
  }
  // The list without the subclass's options, from -Xms to -Dqv.path, as a plain command
  // with no optional variables gets it.
  Options commonOptions(const std::string& b, const std::string& classPath) {
    return {"-Xms16m", "-Xmx128m", "-Xmn8m",
            "-XX:SurvivorRatio=3", "-XX:TargetSurvivorRatio=75", "-XX:MinHeapFreeRatio=30",
            "-XX:MaxHeapFreeRatio=50", "-XX:+UseCMSCompactAtFullCollection",
            "-Dsun.rmi.dgc.server.gcInterval=1800000", "-Dsun.rmi.dgc.client.gcInterval=1800000",
            "", "", "-DQV_BASE_DIR=" + b, "-Dnetworkaddress.cache.ttl=30",
            "-Djava.class.path=" + classPath, "-Djava.home=" + b + "/j2re/",
            "-Djava.library.path=" + b + "/lib/:" + b + "/j2re/lib/:" + b + "/corvanewebadmin/lib",
            "-Djava.security.policy=" + b + "/config/java.policy", "-Dqv.codeBase=" + b + "/lib/*",
            "-Djava.protocol.handler.pkgs=org.apache.naming.resources", "-ea",
            "-DPROCESSID=" + std::to_string(getpid()), "-Dqv.path=/usr/bin:/bin"};
  }
  std::string webEntries(const std::string& b) {
    return b + "/corvanewebadmin/webapps/ROOT/ui/jsp/resources:" + b + "/corvanewebadmin/lib";
  }
  static std::string optionWithPrefix(const Options& options, const std::string& prefix) {
    for (const auto& option : options) {
      if (option.rfind(prefix, 0) == 0) return option;
    }
    return "<none>";
  }

  testsupport::TempDir dir_;
  std::string base_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};

TEST_F(JvmConfigTest, PlainCommandGetsTheCommonListInOrder) {
  const std::string& b = base_;
  for (const char* jar : {"patch/a.jar", "lib/qv.jar", "lib/x.jar", "lib/b.jar", "lib/readme.txt", "j2re/lib/rt.jar"}) {
    testsupport::writeFile(b + "/" + jar, "");
  }
  AssemblingCommand command("qvnode", {"-client", "-Xint"});
  Options expected = {"-client", "-Xint"};
  for (auto& option : commonOptions(b, b + "/patch/a.jar:" + b + "/lib/qv.jar:" + b + "/lib/b.jar:" + b + "/lib/x.jar:" +
                                           b + "/j2re/lib/rt.jar:" + webEntries(b))) {
    expected.push_back(option);
  }
  EXPECT_EQ(expected, command.assemble());
}

TEST_F(JvmConfigTest, WithoutRegistryTheWorkingDirectoryIsTheBase) {
  std::filesystem::remove(dir_.file("machine/registry.reg"));
  const std::string work = std::filesystem::canonical(dir_.path()).string() + "/work";
  testsupport::makeDirectories(work);
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(work);
  AssemblingCommand command("qvversion");
  const Options options = command.assemble();
  std::filesystem::current_path(saved);
  EXPECT_EQ(commonOptions(work, work + "/lib/qv.jar:" + webEntries(work)), options);
}

TEST_F(JvmConfigTest, OverlongInstallPathKeepsTheWorkingDirectory) {
  setInstallPath("/" + std::string(260, 'p'));  // with its terminator too long for the 260-byte read
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(cwd, AssemblingCommand("qvversion").readBasePath());
  setInstallPath("/" + std::string(258, 'p'));
  EXPECT_EQ("/" + std::string(258, 'p'), AssemblingCommand("qvversion").readBasePath());
}

TEST_F(JvmConfigTest, InstallDirectoryIsInsertedOnceEvenWhenItHoldsThePlaceholder) {
  setInstallPath("/opt/%b/x");
  AssemblingCommand command("qvversion");
  std::string s = "%b/lib:%b";
  command.insertInstallDir(s);
  EXPECT_EQ("/opt/%b/x/lib:/opt/%b/x", s);
  set("QV_USE_ENV", "");
  set("CLASSPATH", "%b/extra.jar");
  EXPECT_EQ("/opt/%b/x/extra.jar:/opt/%b/x/lib/qv.jar:/opt/%b/x/corvanewebadmin/webapps/ROOT/ui/jsp/resources:"
            "/opt/%b/x/corvanewebadmin/lib",
            command.readClassPath());
}

TEST_F(JvmConfigTest, UserEnvironmentReplacesPathsOnlyWithQvUseEnv) {
  set("CLASSPATH", "%b/extra.jar");
  set("JAVA_HOME", "/usr/lib/jvm/x");
  set("SHLIB_PATH", "/native");
  {
    AssemblingCommand command("qvversion");
    EXPECT_EQ(base_ + "/lib/qv.jar:" + webEntries(base_), command.readClassPath());
    EXPECT_EQ(base_ + "/j2re/", command.readJavaHome());
  }
  set("QV_USE_ENV", "");
  {
    AssemblingCommand command("qvversion");
    EXPECT_EQ(base_ + "/extra.jar:" + base_ + "/lib/qv.jar:" + webEntries(base_), command.readClassPath());
    EXPECT_EQ("/usr/lib/jvm/x", command.readJavaHome());
    EXPECT_EQ("/native:" + base_ + "/corvanewebadmin/lib", command.readShlibPath());
  }
  set("JAVA_HOME", std::nullopt);
  set("SHLIB_PATH", "");
  {
    AssemblingCommand command("qvversion");
    EXPECT_EQ(base_ + "/j2re/", command.readJavaHome());
    EXPECT_EQ(base_ + "/corvanewebadmin/lib", command.readShlibPath()) << "no separator after an empty path";
  }
}

TEST_F(JvmConfigTest, OptionalVariablesAddOptionsInTheirPlaces) {
  set("DISPLAY", ":0");
  set("BROWSER", "");
  set("QV_VERBOSE_TRACE", "");
  set("QV_GC_TRACE", "1");
  set("QV_EPROF_TRACE", "1");
  set("QV_JVM_OPTS", "-Xss256k  -Dfoo=bar");
  set("FOREGROUND", "");
  AssemblingCommand command("qvnode");
  const Options options = command.assemble();
  ASSERT_EQ(23u + 6u, options.size());
  EXPECT_EQ("-Dqv.display=:0", options[10]);
  EXPECT_EQ("", options[11]) << "an empty variable gives an empty option";
  // The machine linked here is Java 17: unified logging, the Flight Recorder for profiles.
  ASSERT_TRUE(jvmIsJava9OrLater());
  EXPECT_EQ((Options{"-ea", "-verbose:class", "-Xlog:gc:file=" + base_ + "/logs/qvnode.gc.log",
                     "-XX:StartFlightRecording=dumponexit=true,filename=" + base_ + "/logs/qvnode." +
                         std::to_string(getpid()) + ".jfr",
                     "-Xss256k", "-Dfoo=bar", "-DFOREGROUND=true", "-DPROCESSID=" + std::to_string(getpid())}),
            Options(options.begin() + 20, options.begin() + 28));
}

TEST_F(JvmConfigTest, HeapSizesComeFromSetHeapOnlyWithAMaximum) {
  AssemblingCommand given("qvx");
  given.setHeap(750, 64, 40);
  Options options = given.assemble();
  EXPECT_EQ((Options{"-Xms64m", "-Xmx750m", "-Xmn40m"}), Options(options.begin(), options.begin() + 3));
  AssemblingCommand defaults("qvx");
  defaults.setHeap(0, 64, 40);
  options = defaults.assemble();
  EXPECT_EQ((Options{"-Xms16m", "-Xmx128m", "-Xmn8m"}), Options(options.begin(), options.begin() + 3));
}

TEST_F(JvmConfigTest, DomainManagerHasItsOwnClassPathAndOptions) {
  set("QV_USE_ENV", "");
  set("CLASSPATH", "/ignored.jar");
  testsupport::writeFile(base_ + "/lib/other.jar", "");
  AssemblingCommand command("qvdomainmgr");
  ::testing::internal::CaptureStdout();
  const Options options = command.assemble();
  const std::string classPath = base_ + "/j2re/lib/tools.jar:" + base_ + "/jboss/bin/run.jar";
  EXPECT_EQ("*** classPath=" + classPath + "\n", ::testing::internal::GetCapturedStdout());
  EXPECT_EQ("-Djava.class.path=" + classPath, optionWithPrefix(options, "-Djava.class.path="));
  ASSERT_EQ(27u, options.size());
  EXPECT_EQ((Options{"-Dprogram.name=" + base_ + "/run.bat", "-DJBOSS_HOME=jboss",
                     "-Dorg.jboss.net.protocol.file.decodeFilePaths=true", "-Djboss.server.name=vantorix"}),
            Options(options.end() - 4, options.end()));
}

TEST_F(JvmConfigTest, JarsOfADirectoryAreSortedAndQvJarListedOnce) {
  for (const char* jar : {"z.jar", "qv.jar", "a.jar", "m.jar", "QV.jar"}) testsupport::writeFile(base_ + "/lib/" + jar, "");
  AssemblingCommand command("qvversion");
  const std::string lib = base_ + "/lib/";
  EXPECT_EQ(lib + "QV.jar:" + lib + "a.jar:" + lib + "m.jar:" + lib + "z.jar", command.getFilesFromDir(lib, "jar"));
  EXPECT_EQ(lib + "qv.jar:" + lib + "QV.jar:" + lib + "a.jar:" + lib + "m.jar:" + lib + "z.jar:" + webEntries(base_),
            command.readClassPath());
}

TEST_F(JvmConfigTest, GenOptionStringIsEmptyForAnEmptyValue) {
  AssemblingCommand command("qvx");
  EXPECT_EQ("-Xms16m", command.genOptionString("ms", std::string("16m"), "-X", ""));
  EXPECT_EQ("-Djava.home=/x/", command.genOptionString("java.home", "/x/", "-D", "="));
  EXPECT_EQ("", command.genOptionString("a", std::string(), "-D", "="));
  EXPECT_EQ("", command.genOptionString("a", static_cast<const char*>(nullptr), "-D", "="));
  EXPECT_EQ("", command.genOptionString("a", "", "-D", "="));
}

}  // namespace
