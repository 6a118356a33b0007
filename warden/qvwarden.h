// The daemon command class.
//
// A QvWarden runs one of the product's long-running Java services. On top of the launcher
// core it drops the command name from the arguments, runs the virtual machine in server
// mode, and, unless FOREGROUND is defined, detaches from the console: standard output and
// standard error of the launcher and of the virtual machine go into
// <base>/logs/<name>.<pid>.out and standard input is closed. Once the virtual machine runs
// it writes the process identifier into <base>/<name>pid.
#ifndef QV_WARDEN_QVWARDEN_H_
#define QV_WARDEN_QVWARDEN_H_

#include "launcher/qvcmd.h"

class QvWarden : public QvCMD {
 public:
  static constexpr int RUN_BACKGROUND = 1;
  static constexpr int RUN_FOREGROUND = 2;

  using QvCMD::QvCMD;
  ~QvWarden() override;

  int run(int argc, char** argv, char** envp) override;
  void localInit() override;
  void localProcessing(JNIEnv* env) override;
  void localDone() override;
  void localVMargs(JavaVMInitArgs* initArgs) override;
  [[noreturn]] void errorExit(int code, const char* logMsg) override;

 private:
  // In background mode, sends both output streams into the output file and closes
  // standard input.
  void redirectOutput();
  // Writes the process identifier into the pid file; a failure is ignored.
  void writePidFile();

  int myRunMode = 0;
};

#endif  // QV_WARDEN_QVWARDEN_H_
