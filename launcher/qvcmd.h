// The launcher command object.
//
// One QvCMD per launcher process knows one command name and one Java class. run() starts a
// Java virtual machine inside the process, calls the class's static main with the
// command-line arguments and destroys the virtual machine again, in a fixed sequence:
//
//   init      trace start-up, localPrepare, localInit
//   process   startJVM (with localVMargs), localProcessing, callMain, endJVM
//   done      localDone
//
// Subclasses fill the local* hooks and may store heap sizes with setHeap; none changes the
// order. Every failure ends the process through errorExit with status 1.
//
// The object is used once, from the process's main thread only.
#ifndef QV_LAUNCHER_QVCMD_H_
#define QV_LAUNCHER_QVCMD_H_

#include <jni.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

class QvCMD {
 public:
  // The most options the virtual machine is given.
  static constexpr int kOptionCapacity = 40;

  QvCMD(const std::string& name, const std::string& className);
  virtual ~QvCMD();
  QvCMD(const QvCMD&) = delete;
  QvCMD& operator=(const QvCMD&) = delete;

  // Runs the whole sequence; returns 0 once Java's main has returned and the virtual
  // machine has shut down. Every failure ends the process instead.
  virtual int run(int argc, char** argv, char** envp);

  // Hooks of the run sequence; the base class does nothing in them.
  virtual void localPrepare() {}
  virtual void localInit() {}
  virtual void localProcessing(JNIEnv* /*env*/) {}
  virtual void localDone() {}
  // Adds the subclass's own options; they come first in the option list.
  virtual void localVMargs(JavaVMInitArgs* /*initArgs*/) {}

  // From now on, files the launcher itself creates come out without write permission.
  // Files the Java side creates are not affected.
  virtual void restrictFileMask();

  // Writes logMsg (when not null) to standard error with a line end and to standard
  // output without one, then ends the process with status code.
  [[noreturn]] virtual void errorExit(int code, const char* logMsg);

  // Stores heap sizes in megabytes; they replace the defaults only when max is above 0.
  void setHeap(int max, int min, int newSpace);
  // Returns the Java class to run, in slash form.
  std::string getClassToLoad() const { return myClassToLoad; }
  const std::string& getName() const { return myName; }

  // --- Virtual machine configuration ---

  // Returns the installation directory: the registry's InstallPath, else the working
  // directory. Cached once found.
  std::string readBasePath();
  // Replaces every "%b" of s by the installation directory.
  void insertInstallDir(std::string& s);
  // Returns prefix + property + separator + value, or "" when value is empty.
  std::string genOptionString(const std::string& property, const std::string& value, const std::string& prefix,
                              const std::string& separator);
  // As above; a null value counts as empty.
  std::string genOptionString(const std::string& property, const char* value, const std::string& prefix,
                              const std::string& separator);
  // Appends an option to the list; ends the process when the list is full.
  void addJVMOption(const std::string& option);
  std::string readShlibPath();
  std::string readJavaHome();
  std::string readClassPath();
  // Returns dir + name of every entry of dir matching *.ext except qv.jar, sorted by name
  // and joined by the path-list separator.
  std::string getFilesFromDir(const std::string& dir, const std::string& ext);
  // Assembles the option list and creates the virtual machine.
  void startJVM();
  // The option list assembled so far.
  std::vector<std::string> jvmOptions() const;

  // --- Java bridge ---

  // Calls the command class's static main with a string array made of argv.
  void callMain(int argc, char** argv);
  jobjectArray convertArgs(int argc, char** argv);
  jstring ConvertString(const char* s);
  // Calls the authentication class's static setKeys().
  void readKeys();
  void resetUID();
  // Destroys the virtual machine; returns once every non-daemon Java thread has ended.
  void endJVM();

 protected:
  // Option assembly without creating the virtual machine (the first part of startJVM).
  void assembleJVMOptions();
  // Names on standard error a java.home directory that holds no Java runtime.
  void warnWithoutJavaRuntime();
  // Creates the virtual machine from the assembled list (the last part of startJVM).
  void createJVM();

  JNIEnv* myEnv = nullptr;
  JavaVM* myJVM = nullptr;
  std::string myName;
  std::string myBasePath;
  std::string myClassToLoad;
  int myArgc = 0;
  char** myArgv = nullptr;
  char** myEnvp = nullptr;
  int myHeapMax = 0;
  int myHeapMin = 0;
  int myNewSpace = 0;
  std::array<JavaVMOption, kOptionCapacity> myOptions{};
  int myOptionCount = 0;
  bool myShowOptions = false;
  JavaVMInitArgs myInitArgs{};

 private:
  void init();
  void process();
  void addSplitOptions(const char* value);

  // The option texts behind myOptions; a deque never moves what it holds.
  std::deque<std::string> myOptionTexts;
};

// Returns the command name of a program path: the text after the last directory
// separator, cut at its last ".".
std::string programNameOf(const std::string& path);

// Splits the value of QV_JVM_OPTS into options: each option starts at a "-" and runs to
// the next blank; text outside options is dropped.
std::vector<std::string> splitJvmOptions(const std::string& value);

#endif  // QV_LAUNCHER_QVCMD_H_
