// On Windows a stream has two faces: the C runtime's descriptor (0, 1, 2), which the
// launcher's stdio writes to, and the process's standard handle, which Java's streams take
// when the virtual machine starts. Both are pointed at the same place.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/std_streams.h"

namespace platform {
namespace {

void pointAt(int from, int fd, DWORD standardHandle) {
  if (from != fd) _dup2(from, fd);
  SetStdHandle(standardHandle, reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

void pointAtNullDevice(int fd, int flags, DWORD standardHandle) {
  const int null = _open("NUL", flags | _O_NOINHERIT);
  if (null < 0) return;
  pointAt(null, fd, standardHandle);
  if (null != fd) _close(null);
}

}  // namespace

bool redirectOutputStreams(const std::string& path, std::string* error) {
  // What the C runtime holds for the old streams is written before they go.
  std::fflush(stdout);
  std::fflush(stderr);
  // The runtime's file-creation mask (restrictNewFiles) decides the read-only attribute.
  // Text mode, as the console's descriptors have: the launcher's line ends come out as
  // CR LF, as Java's do through the handle.
  const int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT | _O_NOINHERIT,
                       _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    const int failure = errno;
    pointAtNullDevice(1, _O_WRONLY, STD_OUTPUT_HANDLE);
    pointAtNullDevice(2, _O_WRONLY, STD_ERROR_HANDLE);
    *error = std::strerror(failure);
    return false;
  }
  pointAt(fd, 1, STD_OUTPUT_HANDLE);
  pointAt(fd, 2, STD_ERROR_HANDLE);
  if (fd != 1 && fd != 2) _close(fd);
  return true;
}

void detachStandardInput() { pointAtNullDevice(0, _O_RDONLY, STD_INPUT_HANDLE); }

}  // namespace platform
