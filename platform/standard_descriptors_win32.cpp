// On Windows a standard stream has two faces: the process's standard handle, which the
// virtual machine's streams and the children a program starts take, and the C runtime's
// descriptor (0, 1, 2). A program started without a handle has a null one, and the runtime
// marks the descriptor as having none; it keeps its number, so no file takes it. Both get
// the null device. The runtime's stdio stream of such a descriptor stays marked as unusable
// (the runtime cannot reopen it): what is written to it is dropped, and reading it finds
// the end of the input, as with the null device.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>

#include "platform/standard_descriptors.h"

namespace platform {
namespace {

const DWORD kStandardHandles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};

// Whether a handle leads somewhere: the runtime's -2 stands for a stream without one.
bool usable(intptr_t handle) { return handle != 0 && handle != -1 && handle != -2; }

}  // namespace

void openClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    const intptr_t standard = reinterpret_cast<intptr_t>(GetStdHandle(kStandardHandles[fd]));
    if (usable(standard) && usable(_get_osfhandle(fd))) continue;
    // Inheritable, as standard handles are.
    const int null = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
    if (null < 0) continue;
    if (null != fd) {
      _dup2(null, fd);
      _close(null);
    }
    if (usable(_get_osfhandle(fd))) SetStdHandle(kStandardHandles[fd], reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
  }
}

}  // namespace platform
