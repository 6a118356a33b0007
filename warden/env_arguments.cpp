/*
 * Compacts argv in place: kept never passes i, so no unread argument is overwritten.
 */
#include "warden/env_arguments.h"

#include <cstring>

#include "platform/environment.h"

int applyEnvArguments(int argc, char** argv) {
  if (argc < 3) return argc;
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "-env") == 0 && i + 1 < argc) {
      if (argv[i + 1][0] != '\0') platform::putEnvironment(argv[i + 1]);
      // The value is skipped unread, even when it is "-env" itself.
      ++i;
      continue;
    }
    argv[kept++] = argv[i];
  }
  for (int i = kept; i < argc; ++i) argv[i] = nullptr;
  return kept;
}
