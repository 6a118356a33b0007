// The process's standard streams as a daemon detaches them from its console.
//
// These work on the descriptors, so they reach everything in the process that writes to
// or reads from them: the launcher's C runtime streams and the Java virtual machine's.
// A detached descriptor is pointed at the null device rather than left closed, so that no
// file opened later (by the launcher or the virtual machine) takes its number and receives
// output, or is read as input, meant for a console.
#ifndef QV_PLATFORM_STD_STREAMS_H_
#define QV_PLATFORM_STD_STREAMS_H_

#include <string>

namespace platform {

// Sends standard output and standard error into the file at path, created or truncated,
// honouring restrictNewFiles(). Returns false and fills *error with the host's text for the
// failure when the file cannot be opened; both streams then lead nowhere.
bool redirectOutputStreams(const std::string& path, std::string* error);

// Detaches standard input: reads from it find its end at once.
void detachStandardInput();

}  // namespace platform

#endif  // QV_PLATFORM_STD_STREAMS_H_
