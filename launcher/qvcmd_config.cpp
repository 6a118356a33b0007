// The command object's virtual machine configuration: installation directory, the three
// paths, and the option list in its fixed order.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "launcher/java_runtime_check.h"
#include "launcher/jvm_features.h"
#include "launcher/qvcmd.h"
#include "launcher/qvdebug.h"
#include "platform/directory.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/registry.h"

namespace {

const char kSettingsKey[] = "SOFTWARE\\Corvane\\Vantorix\\Settings";
const char kInstallPathValue[] = "InstallPath";
// The registry read goes through a buffer of this many bytes; a longer value is not read.
constexpr size_t kInstallPathCapacity = 260;

const char kDomainManager[] = "qvdomainmgr";
const char kMainJar[] = "qv.jar";

const std::string kSep(1, platform::kDirSeparator);
const std::string kListSep(1, platform::kPathListSeparator);

// "%b" followed by the given directory names, each closed by a separator: dirTemplate("lib")
// is "%b/lib/" on POSIX.
std::string dirTemplate(std::initializer_list<const char*> names) {
  std::string result = "%b";
  for (const char* name : names) result += kSep + name;
  return result + kSep;
}

// Only presence counts: a variable holding the empty value is defined as well.
bool defined(const char* name) { return std::getenv(name) != nullptr; }

// The value of an environment variable honoured only when QV_USE_ENV is defined.
const char* userEnvironment(const char* name) { return defined("QV_USE_ENV") ? std::getenv(name) : nullptr; }

// Looks only at whether list is empty. Empty entries would still add a separator to a filled list,
// so callers whose entries may be empty test them first.
void appendList(std::string& list, const std::string& entries) {
  if (!list.empty()) list += kListSep;
  list += entries;
}

}  // namespace

std::string QvCMD::readBasePath() {
  DBG_ENTER("QvCMD::readBasePath");
  // An empty myBasePath means not looked up yet, so a lookup that ends empty is repeated at the
  // next call.
  if (myBasePath.empty()) {
    // The working directory stands unless the whole registry read succeeds. A missing key, a
    // missing value and an overlong value all end in this fallback, without an error.
    std::string base = platform::currentDirectory().value_or("");
    std::unique_ptr<platform::RegistryKey> key;
    if (platform::RegistryKey::open(platform::RegistryRoot::kLocalMachine, kSettingsKey, &key) ==
        platform::kErrorSuccess) {
      platform::RegistryValue value;
      if (key->queryValue(kInstallPathValue, &value) == platform::kErrorSuccess &&
          value.data.size() <= kInstallPathCapacity) {
        base = platform::registryText(value);
      }
    }
    // Kept for the life of the object, so that all paths of one launch share a directory even if
    // the registry or the working directory changes meanwhile.
    myBasePath = base;
  }
  DBG_STR(myBasePath);
  DBG_LEAVE("QvCMD::readBasePath");
  return myBasePath;
}

void QvCMD::insertInstallDir(std::string& s) {
  DBG_ENTER("\"insertInstallDir\"");
  const std::string base = readBasePath();
  // The search goes on behind the inserted text, so a "%b" inside the base stays. With base
  // "/opt/%b/x" (9 characters), "%b/lib:%b" is replaced at 0, searched again from 9 and replaced
  // at 14, giving "/opt/%b/x/lib:/opt/%b/x".
  for (size_t at = s.find("%b"); at != std::string::npos; at = s.find("%b", at + base.size())) {
    s.replace(at, 2, base);
  }
  DBG_LEAVE("\"insertInstallDir\"");
}

std::string QvCMD::genOptionString(const std::string& property, const std::string& value, const std::string& prefix,
                                   const std::string& separator) {
  DBG_ENTER("QvCMD::genOptionString(string,string)");
  // "mx", "128m", "-X" and "" give "-Xmx128m". An empty value drops the property name too, so the
  // machine never sees a bare "-Djava.home=".
  std::string option = value.empty() ? std::string() : prefix + property + separator + value;
  DBG_LEAVE("QvCMD::genOptionString(string,string)");
  return option;
}

std::string QvCMD::genOptionString(const std::string& property, const char* value, const std::string& prefix,
                                   const std::string& separator) {
  DBG_ENTER("QvCMD::genOptionString(string,char*)");
  std::string option;
  // The null test lets callers pass the result of getenv directly, where null means that the
  // variable is not set.
  if (value != nullptr && *value != '\0') option = prefix + property + separator + value;
  DBG_LEAVE("QvCMD::genOptionString(string,char*)");
  return option;
}

std::string QvCMD::readShlibPath() {
  DBG_ENTER("QvCMD::readShlibPath");
  std::string path;
  // A value from the environment is used as it stands: a "%b" in it is not expanded, unlike one in
  // CLASSPATH.
  if (const char* shlib = userEnvironment("SHLIB_PATH")) {
    path = shlib;
  } else {
    path = dirTemplate({"lib"}) + kListSep + dirTemplate({"j2re", "lib"});
    insertInstallDir(path);
  }
  // Added to either list. With base /opt/inst on POSIX the default result is
  // "/opt/inst/lib/:/opt/inst/j2re/lib/:/opt/inst/corvanewebadmin/lib".
  std::string web = "%b" + kSep + "corvanewebadmin" + kSep + "lib";
  insertInstallDir(web);
  appendList(path, web);
  DBG_STR(path);
  DBG_LEAVE("QvCMD::readShlibPath");
  return path;
}

std::string QvCMD::readJavaHome() {
  DBG_ENTER("QvCMD::readJavaHome");
  std::string home;
  if (const char* javaHome = userEnvironment("JAVA_HOME")) {
    home = javaHome;
  } else {
    // The default ends in a separator, as in /opt/inst/j2re/; a JAVA_HOME value keeps whatever
    // ending it has.
    home = dirTemplate({"j2re"});
    insertInstallDir(home);
  }
  DBG_STR(home);
  DBG_LEAVE("QvCMD::readJavaHome");
  return home;
}

std::string QvCMD::getFilesFromDir(const std::string& dir, const std::string& ext) {
  DBG_ENTER("QvCMD::getFilesFromDir");
  DBG_STR(dir);
  // When the listing gives no value, the directory counts as empty, so an installation without a
  // patch directory needs no special case.
  std::vector<std::string> names = platform::listDirectory(dir, "*." + ext).value_or(std::vector<std::string>{});
  // readClassPath names qv.jar itself, ahead of the other jars, and would otherwise list it twice.
  // The comparison is exact, so QV.jar stays in.
  names.erase(std::remove(names.begin(), names.end(), kMainJar), names.end());
  // Hosts list directories in no fixed order; the class path must not change between runs.
  std::sort(names.begin(), names.end());
  std::string files;
  // Nothing is put between dir and name, so dir has to end in a separator.
  for (const std::string& name : names) appendList(files, dir + name);
  DBG_STR(files);
  DBG_LEAVE("QvCMD::getFilesFromDir");
  return files;
}

// The order matters, because Java loads a class from the first entry that holds it: user entries
// come first, then patch jars, qv.jar, the other lib jars, the runtime's jars and the web
// directories. A jar in patch can so replace classes of qv.jar.
std::string QvCMD::readClassPath() {
  DBG_ENTER("QvCMD::readClassPath");
  std::string cp;
  // This command gets a fixed list of two jars; CLASSPATH and the patch and lib directories play
  // no part in it.
  if (myName == kDomainManager) {
    std::string tools = dirTemplate({"j2re", "lib"});
    std::string jboss = dirTemplate({"jboss", "bin"});
    insertInstallDir(tools);
    insertInstallDir(jboss);
    cp = tools + "tools.jar" + kListSep + jboss + "run.jar";
    std::fprintf(stdout, "*** classPath=%s\n", cp.c_str());
  } else {
    // The user's class path is expanded on its own, so that a "%b" inside the installation
    // directory is never expanded a second time.
    if (const char* userClassPath = userEnvironment("CLASSPATH")) {
      cp = userClassPath;
      insertInstallDir(cp);
    }
    std::string patch = dirTemplate({"patch"});
    insertInstallDir(patch);
    const std::string patchJars = getFilesFromDir(patch, "jar");
    // Without this test an empty listing would leave an empty entry between two separators.
    if (!patchJars.empty()) appendList(cp, patchJars);

    std::string lib = dirTemplate({"lib"});
    insertInstallDir(lib);
    // Listed whether or not the file exists; only the other jars come from a directory listing.
    appendList(cp, lib + kMainJar);
    const std::string libJars = getFilesFromDir(lib, "jar");
    if (!libJars.empty()) appendList(cp, libJars);

    std::string runtime = dirTemplate({"j2re", "lib"});
    insertInstallDir(runtime);
    const std::string runtimeJars = getFilesFromDir(runtime, "jar");
    if (!runtimeJars.empty()) appendList(cp, runtimeJars);

    std::string web = "%b" + kSep + "corvanewebadmin" + kSep + "webapps" + kSep + "ROOT" + kSep + "ui" + kSep + "jsp" +
                      kSep + "resources" + kListSep + "%b" + kSep + "corvanewebadmin" + kSep + "lib";
    insertInstallDir(web);
    appendList(cp, web);
  }
  DBG_STR(cp);
  DBG_LEAVE("QvCMD::readClassPath");
  return cp;
}

// Knows no quoting, so an option cannot contain a blank. "-Xss256k  -Dfoo=bar" gives two options,
// and "x-a b" gives "-a", because a "-" inside skipped text starts an option as well.
std::vector<std::string> splitJvmOptions(const std::string& value) {
  std::vector<std::string> options;
  size_t at = 0;
  while (at < value.size()) {
    if (value[at] != '-') {
      ++at;
      continue;
    }
    // The last option has no blank behind it; find then returns npos, which min turns into the end
    // of the text.
    const size_t end = std::min(value.find(' ', at), value.size());
    options.push_back(value.substr(at, end - at));
    at = end;
  }
  return options;
}

// value must not be null. Each piece counts towards kOptionCapacity, so a long value can end the
// process.
void QvCMD::addSplitOptions(const char* value) {
  for (const std::string& option : splitJvmOptions(value)) addJVMOption(option);
}

// A plain command gets 23 options here and the domain manager 27, out of 40 places; the rest is
// shared by the subclass, the trace variables, FOREGROUND and QV_JVM_OPTS. The list is only ever
// appended to, so one object can assemble it once.
void QvCMD::assembleJVMOptions() {
  std::string minHeapSize = "16m", maxHeapSize = "128m", youngGenSize = "8m";
  // The maximum decides for all three sizes: setHeap(750, 64, 40) gives 64m, 750m and 40m, while
  // setHeap(0, 64, 40) leaves every default in place.
  if (myHeapMax > 0) {
    DBG_MSG("Setting heap size according to given values");
    DBG_INT(myHeapMax);
    DBG_INT(myHeapMin);
    minHeapSize = std::to_string(myHeapMin) + "m";
    maxHeapSize = std::to_string(myHeapMax) + "m";
    youngGenSize = std::to_string(myNewSpace) + "m";
  } else {
    DBG_MSG("Setting heap size according to default values");
  }
  DBG_STR(minHeapSize);
  DBG_STR(maxHeapSize);
  DBG_STR(youngGenSize);

  // HotSpot takes the last of repeated options, so a heap size added by this hook would lose to
  // the three sizes that follow; subclasses set them through setHeap.
  localVMargs(&myInitArgs);

  addJVMOption(genOptionString("ms", minHeapSize, "-X", ""));
  addJVMOption(genOptionString("mx", maxHeapSize, "-X", ""));
  addJVMOption(genOptionString("mn", youngGenSize, "-X", ""));
  addJVMOption("-XX:SurvivorRatio=3");
  addJVMOption("-XX:TargetSurvivorRatio=75");
  addJVMOption("-XX:MinHeapFreeRatio=30");
  addJVMOption("-XX:MaxHeapFreeRatio=50");
  addJVMOption("-XX:+UseCMSCompactAtFullCollection");
  addJVMOption("-Dsun.rmi.dgc.server.gcInterval=1800000");
  addJVMOption("-Dsun.rmi.dgc.client.gcInterval=1800000");
  // An unset variable gives an empty option that still takes its place, so the options behind it
  // keep their positions.
  addJVMOption(genOptionString("qv.display", std::getenv("DISPLAY"), "-D", "="));
  addJVMOption(genOptionString("qv.browser", std::getenv("BROWSER"), "-D", "="));
  addJVMOption(genOptionString("QV_BASE_DIR", readBasePath(), "-D", "="));
  addJVMOption("-Dnetworkaddress.cache.ttl=30");
  addJVMOption(genOptionString("java.class.path", readClassPath(), "-D", "="));
  addJVMOption(genOptionString("java.home", readJavaHome(), "-D", "="));
  addJVMOption(genOptionString("java.library.path", readShlibPath(), "-D", "="));

  // The closing "/" is fixed text on every host, so on Windows the path mixes both separators.
  std::string config = "%b" + kSep + "config/";
  insertInstallDir(config);
  addJVMOption(genOptionString("java.security.policy", config + "java.policy", "-D", "="));
  std::string lib = "%b" + kSep + "lib/";
  insertInstallDir(lib);
  addJVMOption(genOptionString("qv.codeBase", lib + "*", "-D", "="));
  addJVMOption("-Djava.protocol.handler.pkgs=org.apache.naming.resources");
  addJVMOption("-ea");

  if (defined("QV_VERBOSE_TRACE")) addJVMOption(genOptionString("verbose", "class", "-", ":"));
  if (defined("QV_GC_TRACE")) {
    std::string logs = "%b" + kSep + "logs/";
    insertInstallDir(logs);
    addJVMOption(gcLogOption(logs + myName + ".gc.log"));
  }
  if (defined("QV_EPROF_TRACE")) {
    // The process id in the recording's name keeps the recordings of several runs apart; the hprof
    // name has none.
    std::string logs = "%b" + kSep + "logs/";
    insertInstallDir(logs);
    // Current machines have no hprof agent and would end the process while starting; they
    // record with the Flight Recorder beside where the profile would have gone.
    addJVMOption(profilerOption(logs + myName + ".eprof",
                                logs + myName + "." + std::to_string(platform::currentProcessId()) + ".jfr"));
  }
  // Placed behind the fixed options so that the user's values win: an -Xmx given here overrides
  // the one above.
  if (const char* extra = std::getenv("QV_JVM_OPTS")) addSplitOptions(extra);
  if (defined("FOREGROUND")) addJVMOption("-DFOREGROUND=true");
  addJVMOption("-DPROCESSID=" + std::to_string(platform::currentProcessId()));
  addJVMOption(genOptionString("qv.path", std::getenv("PATH"), "-D", "="));

  if (myName == kDomainManager) {
    std::string programName = "%b" + kSep + "run.bat";
    insertInstallDir(programName);
    addJVMOption("-Dprogram.name=" + programName);
    std::string jbossHome = "jboss";
    insertInstallDir(jbossHome);
    addJVMOption("-DJBOSS_HOME=" + jbossHome);
    addJVMOption("-Dorg.jboss.net.protocol.file.decodeFilePaths=true");
    addJVMOption("-Djboss.server.name=vantorix");
  }
}

void QvCMD::warnWithoutJavaRuntime() {
  // Gives the same directory as the java.home option, as the base is cached and the environment is
  // read in the same way. A missing runtime is only reported; the launch goes on.
  const std::string javaHome = readJavaHome();
  if (const std::optional<std::string> found = missingJavaRuntime(javaHome)) {
    std::fprintf(stderr, "WARNING: %s expected a Java runtime in %s and found %s there.\n", myName.c_str(),
                 javaHome.c_str(), found->c_str());
  }
}

void QvCMD::startJVM() {
  DBG_ENTER("QvCMD::startJVM");
  // The list has to be complete before createJVM passes it on. The warning comes in between, so
  // that it is already printed if the machine ends the process while starting.
  assembleJVMOptions();
  warnWithoutJavaRuntime();
  createJVM();
  DBG_LEAVE("QvCMD::startJVM");
}
