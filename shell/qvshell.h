// The four command classes of the command launcher.
//
//   QvDispatchCommand  the command name stays the first argument; loads the
//                      authentication keys; runs a client-mode, interpreted machine
//   QvToolCommand      drops the command name from the arguments
//   QvAuxCommand       keeps the command name as the first argument
//   QvInitCommand      drops the command name; nothing after the machine starts
#ifndef QV_SHELL_QVSHELL_H_
#define QV_SHELL_QVSHELL_H_

#include "launcher/qvcmd.h"

class QvDispatchCommand : public QvCMD {
 public:
  using QvCMD::QvCMD;
  void localProcessing(JNIEnv* env) override;
  void localVMargs(JavaVMInitArgs* initArgs) override;
};

class QvToolCommand : public QvCMD {
 public:
  using QvCMD::QvCMD;
  void localInit() override;
  void localProcessing(JNIEnv* env) override;
};

class QvAuxCommand : public QvCMD {
 public:
  using QvCMD::QvCMD;
  void localProcessing(JNIEnv* env) override;
};

class QvInitCommand : public QvToolCommand {
 public:
  using QvToolCommand::QvToolCommand;
  void localProcessing(JNIEnv* env) override;
};

#endif  // QV_SHELL_QVSHELL_H_
