/*
 * Passes on the C library's stream, or its null on failure.
 */
#include "platform/temporary_file.h"

namespace platform {

std::FILE* openTemporaryFile() { return std::tmpfile(); }

}  // namespace platform
