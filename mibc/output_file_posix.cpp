#include "mibc/output_file.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace mibc {

std::FILE* openOutputFile(const std::string& name) {
  struct stat status;
  // Only a regular file with content is written over; anything else (a device, a new name)
  // is opened as "w" opens it.
  if (::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    if (std::FILE* file = std::fopen(name.c_str(), "r+")) return file;
  }
  return std::fopen(name.c_str(), "w");
}

bool endOutputFile(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  struct stat status;
  if (::fstat(::fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return true;
  const off_t end = ::ftello(file);
  return end >= 0 && (status.st_size == end || ::ftruncate(::fileno(file), end) == 0);
}

}  // namespace mibc
