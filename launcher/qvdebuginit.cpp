/*
 * Starts a command's trace when the environment variable lists levels, in a file named after the
 * command and its process id; an unset or empty variable leaves the trace state untouched.
 */
#include "launcher/qvdebuginit.h"

#include <cstdlib>

#include "launcher/qvdebug.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace {
const char kTraceVariable[] = "QV_DTRACE";
}  // namespace

std::string traceFilePath(const std::string& dir, const std::string& name, long pid) {
  return dir + name + ".dbg." + std::to_string(pid);
}

QvDebugInit::QvDebugInit(const std::string& name) {
  const char* levels = std::getenv(kTraceVariable);
  if (levels == nullptr || *levels == '\0') return;
  const std::string path = traceFilePath(platform::launcherTraceDirectory(), name, platform::currentProcessId());
  // Passes no levels itself, since dbgInit reads them from the same variable.
  dbgInit(0, kTraceVariable, path.c_str());
  DBG_MSG("Debug started: ");
}
