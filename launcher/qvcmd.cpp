// The command object's run sequence, hooks and error exit.
#include "launcher/qvcmd.h"

#include <cstdio>
#include <cstdlib>

#include "launcher/qvdebug.h"
#include "launcher/qvdebuginit.h"
#include "platform/new_files.h"
#include "platform/paths.h"

QvCMD::QvCMD(const std::string& name, const std::string& className) : myName(name), myClassToLoad(className) {}

QvCMD::~QvCMD() = default;

int QvCMD::run(int argc, char** argv, char** envp) {
  myArgc = argc;
  myArgv = argv;
  myEnvp = envp;
  init();
  process();
  localDone();
  return 0;
}

void QvCMD::init() {
  QvDebugInit{myName};
  // Read before the hooks run, so that an option added in localPrepare or localInit is echoed too.
  myShowOptions = std::getenv("QV_SHOW_JVM_OPTS") != nullptr;
  localPrepare();
  localInit();
}

void QvCMD::process() {
  // Sets myEnv, which the next two steps work through; if it fails, the process ends inside it.
  startJVM();
  localProcessing(myEnv);
  callMain(myArgc, myArgv);
  endJVM();
}

void QvCMD::restrictFileMask() { platform::restrictNewFiles(); }

void QvCMD::errorExit(int code, const char* logMsg) {
  DBG_ENTER("QvCMD::errorExit");
  // A null logMsg ends the process silently, for callers such as callMain that have printed their
  // own text.
  if (logMsg != nullptr) {
    DBG_STR(logMsg);
    std::fprintf(stderr, "%s\n", logMsg);
    std::fprintf(stdout, "%s", logMsg);
  }
  DBG_LEAVE("QvCMD::errorExit");
  std::exit(code);
}

void QvCMD::setHeap(int max, int min, int newSpace) {
  myHeapMax = max;
  myHeapMin = min;
  myNewSpace = newSpace;
}

void QvCMD::addJVMOption(const std::string& option) {
  DBG_ENTER("\"addJVMOption\"");
  // With 40 options stored, indexes 0 to 39 are taken and the next call ends here. An empty option
  // takes a place as well.
  if (myOptionCount >= kOptionCapacity) errorExit(1, "QvWarden::addJVMOption: Insufficient space for option");
  DBG_STR(option.c_str());
  // The machine gets bare pointers, so optionString has to point into this stored copy; the
  // caller's string is often a temporary.
  const std::string& copy = myOptionTexts.emplace_back(option);
  if (myShowOptions) std::fprintf(stdout, "addJVMOption(): %s\n", copy.c_str());
  myOptions[myOptionCount].optionString = const_cast<char*>(copy.c_str());
  myOptions[myOptionCount].extraInfo = nullptr;
  ++myOptionCount;
  DBG_LEAVE("\"addJVMOption\"");
}

std::vector<std::string> QvCMD::jvmOptions() const {
  return std::vector<std::string>(myOptionTexts.begin(), myOptionTexts.end());
}

std::string programNameOf(const std::string& path) {
  std::string name = path;
  const size_t separator = name.rfind(platform::kDirSeparator);
  // The directory goes first, so that a dot in a directory name cuts nothing: on POSIX
  // "/opt/v1.2/qvnode" gives "qvnode", and "a.b.exe" gives "a.b".
  if (separator != std::string::npos) name.erase(0, separator + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}
