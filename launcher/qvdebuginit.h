// Starts the launcher trace for one command.
//
// Built once per process, with the command's name, during the command object's
// initialisation. When QV_DTRACE is set and not empty it opens the trace file
// <trace directory><name>.dbg.<pid>, writes the time stamp and takes the listed levels;
// otherwise the trace stays off.
#ifndef QV_LAUNCHER_QVDEBUGINIT_H_
#define QV_LAUNCHER_QVDEBUGINIT_H_

#include <string>

class QvDebugInit {
 public:
  explicit QvDebugInit(const std::string& name);
};

// Returns the trace file path of command name running as process pid, in directory dir
// (which ends in a separator). The name is taken literally, whatever its length.
std::string traceFilePath(const std::string& dir, const std::string& name, long pid);

#endif  // QV_LAUNCHER_QVDEBUGINIT_H_
