// The running process as the host sees it.
#ifndef QV_PLATFORM_PROCESS_H_
#define QV_PLATFORM_PROCESS_H_

namespace platform {

// Returns the identifier of the calling process.
long currentProcessId();

}  // namespace platform

#endif  // QV_PLATFORM_PROCESS_H_
