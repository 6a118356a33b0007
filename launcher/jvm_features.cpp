#include "launcher/jvm_features.h"

#include <jni.h>

namespace {

// JNI_VERSION_9, which the headers of older machines do not define.
constexpr jint kJniVersion9 = 0x00090000;

}  // namespace

bool jvmIsJava9OrLater() {
  // The machine answers for the versions it implements; the answer needs no machine yet.
  JavaVMInitArgs args{};
  args.version = kJniVersion9;
  return JNI_GetDefaultJavaVMInitArgs(&args) == JNI_OK;
}

std::string gcLogOption(const std::string& file) {
  return jvmIsJava9OrLater() ? "-Xlog:gc:file=" + file : "-Xloggc:" + file;
}

std::string profilerOption(const std::string& hprofFile, const std::string& recordingFile) {
  if (!jvmIsJava9OrLater()) return "-Xrunhprof:file=" + hprofFile;
  return "-XX:StartFlightRecording=dumponexit=true,filename=" + recordingFile;
}
