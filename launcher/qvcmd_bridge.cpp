// The command object's Java bridge: creating the virtual machine, converting the
// arguments, calling main, loading the authentication keys, destroying the machine.
#include <cstdio>
#include <cstring>

#include "launcher/qvcmd.h"
#include "launcher/qvdebug.h"

namespace {
const char kStringClass[] = "java/lang/String";
// The JNI form of a method that takes a String array and returns void.
const char kMainSignature[] = "([Ljava/lang/String;)V";
const char kAuthenticateClass[] = "com/corvane/qv/utilities/authenticate/QvAuthenticate";
}  // namespace

void QvCMD::createJVM() {
  DBG_MSG("Start the JVM.");
  myInitArgs.version = 0x10004;  // JNI 1.4
  // The count includes empty options. The machine is given the array inside this object, not a
  // copy of it.
  myInitArgs.nOptions = myOptionCount;
  myInitArgs.options = myOptions.data();
  // Lets the machine pass over -X options it does not know instead of refusing to start, as the
  // fixed list is the same for machines of different ages.
  myInitArgs.ignoreUnrecognized = JNI_TRUE;
  // What the launcher printed so far comes before anything the Java side prints.
  std::fflush(stdout);
  // JNI reports failure by a negative code. On success myJVM and myEnv are set; myEnv belongs to
  // the thread that made this call, so the other bridge methods must run on that thread.
  if (JNI_CreateJavaVM(&myJVM, reinterpret_cast<void**>(&myEnv), &myInitArgs) < 0) {
    errorExit(1, ("ERROR:   Cannot create Java Virtual Machine for " + myName + ".").c_str());
  }
  DBG_MSG("JVM successfully started");
}

void QvCMD::callMain(int argc, char** argv) {
  DBG_ENTER("QvCMD::callMain");
  DBG_MSG("Find the Class.");
  DBG_STR(getClassToLoad().c_str());
  jclass cls = myEnv->FindClass(getClassToLoad().c_str());
  DBG_MSG("Got a Class.");
  // Every failed lookup prints the same two lines; that the class was not found goes to the trace
  // alone. The null message keeps errorExit from writing anything more.
  if (cls == nullptr) {
    DBG_MSG("Class not found");
    std::fprintf(stderr, "An error occurred trying to execute the command.\n");
    std::fprintf(stderr, "You must be a member of the administrators group to run this command.\n");
    DBG_STR(myName.c_str());
    errorExit(1, nullptr);
  }
  DBG_MSG("Find the main method.");
  jmethodID mid = myEnv->GetStaticMethodID(cls, "main", kMainSignature);
  if (mid == nullptr) {
    // A failed lookup normally leaves a pending NoSuchMethodError; describing it prints the Java
    // side's own account before the launcher's line.
    if (myEnv->ExceptionOccurred() != nullptr) myEnv->ExceptionDescribe();
    errorExit(1, ("ERROR:   " + myName + " cannot find the method " + "main" + kMainSignature + " in the class " +
                  getClassToLoad() + ".")
                     .c_str());
  }
  DBG_MSG("Converting Arguments.");
  // The whole argv is handed on, so element 0 of main's array is argv[0] and not the first user
  // argument.
  jobjectArray args = convertArgs(argc, argv);
  DBG_INT(argc);
  for (int i = 0; i < argc; ++i) {
    DBG_INT(i);
    DBG_STR(argv[i]);
  }
  DBG_MSG("Start the java main method now.  If a daemon logs again there is an Error.");
  DBG_MSG("Calling main() now.");
  DBG_MSG("  (NOTE: If this is a daemon running in the foreground, I may not log again.)");
  // Flushes what was printed since createJVM, for instance by localProcessing. The C library and
  // Java buffer their output separately, so it could otherwise appear after Java's.
  std::fflush(stdout);
  myEnv->CallStaticVoidMethod(cls, mid, args);
  // The call returns normally even when main threw; the exception only stays pending, so it has to
  // be asked for here to turn into exit status 1.
  if (myEnv->ExceptionOccurred() != nullptr) {
    myEnv->ExceptionDescribe();
    myEnv->ExceptionClear();
    errorExit(1, ("ERROR:   " + myName + " received an exception from Java Virtual Machine.").c_str());
  }
  DBG_LEAVE("QvCMD::callMain");
}

jobjectArray QvCMD::convertArgs(int argc, char** argv) {
  DBG_ENTER("QvCMD::convertArgs");
  jclass cls = myEnv->FindClass(kStringClass);
  if (cls == nullptr) errorExit(1, ("ERROR:   Cannot find class java/lang/String from " + myName + ".").c_str());
  // The elements start as null and are filled below; an argc of 0 gives an empty array, not null.
  jobjectArray array = myEnv->NewObjectArray(argc, cls, nullptr);
  if (array == nullptr) {
    errorExit(1, ("ERROR:   Memory allocation error for jStringArr from " + myName + ".").c_str());
  }
  for (int i = 0; i < argc; ++i) {
    jstring s = ConvertString(argv[i]);
    myEnv->SetObjectArrayElement(array, i, s);
    // The array keeps the string alive from here on, so the local reference is no longer needed.
    myEnv->DeleteLocalRef(s);
  }
  DBG_LEAVE("QvCMD::convertArgs");
  return array;
}

// Goes through the constructor String(byte[]) because NewStringUTF would take the bytes for
// modified UTF-8, which command-line text need not be. s must not be null.
jstring QvCMD::ConvertString(const char* s) {
  DBG_ENTER("QvCMD::ConvertString");
  // The length leaves out the terminator: "ab" becomes an array of two bytes, and "" becomes an
  // empty Java string.
  const jsize n = static_cast<jsize>(std::strlen(s));
  jclass cls = myEnv->FindClass(kStringClass);
  if (cls == nullptr) errorExit(1, ("ERROR:   Cannot find class java/lang/String from " + myName + ".").c_str());
  jmethodID ctor = myEnv->GetMethodID(cls, "<init>", "([B)V");
  if (ctor == nullptr) {
    errorExit(1, ("ERROR:   Cannot find java/lang/String constructor from " + myName + ".").c_str());
  }
  jbyteArray bytes = myEnv->NewByteArray(n);
  if (bytes == nullptr) errorExit(1, ("ERROR:   Cannot construct NewByteArray from " + myName + ".").c_str());
  myEnv->SetByteArrayRegion(bytes, 0, n, reinterpret_cast<const jbyte*>(s));
  // A pending exception has to be dealt with before NewObject, since JNI allows hardly any calls
  // while one is pending.
  if (myEnv->ExceptionOccurred() != nullptr) {
    myEnv->ExceptionDescribe();
    errorExit(1, ("ERROR:   Exception creating ByteArray from " + myName + ".").c_str());
  }
  // The platform's default character set decodes the bytes, as it does for Java's own input.
  jstring result = static_cast<jstring>(myEnv->NewObject(cls, ctor, bytes));
  myEnv->DeleteLocalRef(bytes);
  DBG_LEAVE("QvCMD::ConvertString");
  return result;
}

// Works through myEnv, so it can be called only between startJVM and endJVM. A class or method
// that is not found ends the process.
void QvCMD::readKeys() {
  DBG_ENTER("QvCMD::readKeys");
  DBG_MSG("Look for authenticate class.");
  jclass cls = myEnv->FindClass(kAuthenticateClass);
  if (cls == nullptr) errorExit(1, ("ERROR:   " + myName + " cannot find the QvAuthenticate class.").c_str());
  DBG_MSG("Get ketKey method.");
  jmethodID mid = myEnv->GetStaticMethodID(cls, "setKeys", "()V");
  if (mid == nullptr) {
    errorExit(1, ("ERROR:    " + myName + " cannot find the method QvAuthenticate.setKeys().").c_str());
  }
  DBG_MSG("Call authenticate.setKeys().");
  myEnv->CallStaticVoidMethod(cls, mid);
  resetUID();
  DBG_LEAVE("QvCMD::readKeys");
}

void QvCMD::resetUID() {
  DBG_ENTER("QvCMD::resetUID");
  DBG_LEAVE("QvCMD::resetUID");
}

void QvCMD::endJVM() {
  DBG_ENTER("QvCMD::endJVM");
  // myEnv and myJVM keep their old values but must not be used afterwards; localDone, which run
  // calls later, can therefore make no JNI calls.
  myJVM->DestroyJavaVM();
  DBG_LEAVE("QvCMD::endJVM");
}
