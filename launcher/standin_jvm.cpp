// A stand-in for the Java virtual machine's jvm.dll, for the Windows build's tests: there is
// no Java runtime for Windows on the build machine. It exports the functions the launchers
// import (cmake/windows-jvm/jvm.def) and never creates a machine, which carries a launcher
// through everything it does before the machine runs and into the error exit after a
// creation that failed.
//
// What it does is set through its process's environment:
//   STANDIN_JVM_CREATE_RESULT  what JNI_CreateJavaVM answers: a negative JNI status in
//                              decimal (JNI_ERR, -1, when unset or not a negative number)
//   STANDIN_JVM_VERSION        the newest JNI version it implements, in hexadecimal
//                              (0xa0000, JNI 10, as a Java 17 machine; 0x10008 for Java 8)
//   STANDIN_JVM_RECORD         a file into which JNI_CreateJavaVM writes the start-up record
//                              it was given: "version=0x...", "ignoreUnrecognized=N" and an
//                              "option=..." line per option, in order
#define _JNI_IMPLEMENTATION_
#include <jni.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The JNI versions a machine may implement, oldest first.
constexpr jint kKnownVersions[] = {JNI_VERSION_1_1, JNI_VERSION_1_2, JNI_VERSION_1_4, JNI_VERSION_1_6,
                                   JNI_VERSION_1_8, JNI_VERSION_9,   JNI_VERSION_10};

jint newestVersion() {
  const char* text = std::getenv("STANDIN_JVM_VERSION");
  if (text == nullptr || *text == '\0') return JNI_VERSION_10;
  return static_cast<jint>(std::strtol(text, nullptr, 16));
}

jint creationResult() {
  const char* text = std::getenv("STANDIN_JVM_CREATE_RESULT");
  if (text == nullptr) return JNI_ERR;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // A machine that reported success would have to hand out one; the stand-in has none.
  if (end == text || *end != '\0' || value >= 0) return JNI_ERR;
  return static_cast<jint>(value);
}

void recordStartup(const JavaVMInitArgs* args) {
  const char* path = std::getenv("STANDIN_JVM_RECORD");
  if (path == nullptr || args == nullptr) return;
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return;
  std::fprintf(file, "version=0x%08x\nignoreUnrecognized=%d\n", static_cast<unsigned>(args->version),
               static_cast<int>(args->ignoreUnrecognized));
  for (jint i = 0; i < args->nOptions; ++i) {
    const JavaVMOption& option = args->options[i];
    std::fprintf(file, "option=%s%s\n", option.optionString != nullptr ? option.optionString : "<null>",
                 option.extraInfo != nullptr ? " (with extra information)" : "");
  }
  std::fclose(file);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_GetDefaultJavaVMInitArgs(void* args) {
  const jint asked = static_cast<JavaVMInitArgs*>(args)->version;
  for (const jint version : kKnownVersions) {
    if (version == asked && version <= newestVersion()) return JNI_OK;
  }
  return JNI_EVERSION;
}

JNIEXPORT jint JNICALL JNI_CreateJavaVM(JavaVM** pvm, void** penv, void* args) {
  recordStartup(static_cast<const JavaVMInitArgs*>(args));
  *pvm = nullptr;
  *penv = nullptr;
  return creationResult();
}

}  // extern "C"
