#include "warden/qvwarden.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "launcher/qvdebug.h"
#include "platform/new_files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/std_streams.h"

namespace {

const std::string kSep(1, platform::kDirSeparator);

// Writes a failure where the console would be; in background mode both streams may already
// lead nowhere, which leaves the trace as the only witness.
void reportFailure(const std::string& message) {
  DBG_STR(message.c_str());
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fprintf(stdout, "%s", message.c_str());
}

}  // namespace

QvWarden::~QvWarden() = default;

int QvWarden::run(int argc, char** argv, char** envp) {
  myRunMode = std::getenv("FOREGROUND") != nullptr ? RUN_FOREGROUND : RUN_BACKGROUND;
  return QvCMD::run(argc, argv, envp);
}

void QvWarden::localInit() {
  DBG_ENTER("QvWarden::localInit");
  // The daemon classes take only the arguments after the command name.
  --myArgc;
  ++myArgv;
  restrictFileMask();
  redirectOutput();
  DBG_LEAVE("QvWarden::localInit");
}

void QvWarden::redirectOutput() {
  if (myRunMode == RUN_FOREGROUND) return;
  std::string path = "%b" + kSep + "logs" + kSep;
  insertInstallDir(path);
  path += myName + "." + std::to_string(platform::currentProcessId()) + ".out";
  std::string error;
  if (!platform::redirectOutputStreams(path, &error)) {
    reportFailure("Open of output file failed: " + path);
    if (!error.empty()) reportFailure(error);
  }
  platform::detachStandardInput();
}

void QvWarden::localProcessing(JNIEnv* /*env*/) {
  DBG_ENTER("QvWarden::localProcessing");
  writePidFile();
  DBG_LEAVE("QvWarden::localProcessing");
}

void QvWarden::writePidFile() {
  std::string path = "%b" + kSep;
  insertInstallDir(path);
  path += myName + "pid";
  // Replaced whole, so a pid file of an earlier run (without write permission, as the file
  // mask made it) never keeps a stale identifier.
  platform::replaceFile(path, std::to_string(platform::currentProcessId()));
}

void QvWarden::localDone() {
  DBG_ENTER("QvWarden::localDone");
  DBG_LEAVE("QvWarden::localDone");
}

void QvWarden::localVMargs(JavaVMInitArgs* /*initArgs*/) {
  DBG_ENTER("QvWarden::localVMargs");
  addJVMOption("-server");
  addJVMOption("-Djava.awt.headless=true");
  // In the background the virtual machine must not end on console signals (a user logging
  // off must not stop a service).
  if (std::getenv("FOREGROUND") == nullptr) addJVMOption("-Xrs");
  DBG_LEAVE("QvWarden::localVMargs");
}

void QvWarden::errorExit(int code, const char* logMsg) { QvCMD::errorExit(code, logMsg); }
