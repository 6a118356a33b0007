#include "shell/qvshell.h"

#include "launcher/qvdebug.h"

void QvDispatchCommand::localProcessing(JNIEnv* /*env*/) {
  readKeys();
  restrictFileMask();
}

void QvDispatchCommand::localVMargs(JavaVMInitArgs* /*initArgs*/) {
  DBG_MSG("enter localVMargs");
  addJVMOption("-client");
  addJVMOption("-Xint");
  DBG_MSG("exit localVMargs");
}

void QvToolCommand::localInit() {
  // The tool classes take only the user's arguments.
  --myArgc;
  ++myArgv;
}

void QvToolCommand::localProcessing(JNIEnv* /*env*/) {
  resetUID();
  restrictFileMask();
}

void QvAuxCommand::localProcessing(JNIEnv* /*env*/) {
  resetUID();
  restrictFileMask();
}

void QvInitCommand::localProcessing(JNIEnv* /*env*/) {}
