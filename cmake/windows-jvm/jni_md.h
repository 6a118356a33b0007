/* The machine-dependent part of the JNI headers, for 64-bit Windows.
 *
 * There is no Java development kit for Windows on the build machine: the Windows build takes
 * jni.h from the host's kit and this file in place of the kit's own jni_md.h, which is the
 * Linux form (its jlong is a long, 32 bits on Windows, so every jlong crossing to jvm.dll
 * would be cut in half). Here are the JNI types and linkage as Windows x64 has them.
 *
 * jint is an int rather than a long: both are 32 bits on Windows, and int is what the
 * Linux header says, so the launcher code meets the same types, and the same format and
 * conversion warnings, on both hosts. */
#ifndef QV_CMAKE_WINDOWS_JVM_JNI_MD_H_
#define QV_CMAKE_WINDOWS_JVM_JNI_MD_H_

/* The virtual machine exports its invocation functions from jvm.dll; the launchers import
 * them through the import library the build makes from jvm.def. */
#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
/* The JNI calling convention; x64 has only one, so this changes nothing there. */
#define JNICALL __stdcall

typedef int jint;         /* 32 bits, signed */
typedef long long jlong;  /* 64 bits, signed */
typedef signed char jbyte;

#endif /* QV_CMAKE_WINDOWS_JVM_JNI_MD_H_ */
