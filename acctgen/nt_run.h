// acctgen's run on a Windows machine of the NT family: look the account up, settle its
// home directory, and print its entry or put it into a password file.
#ifndef QV_ACCTGEN_NT_RUN_H_
#define QV_ACCTGEN_NT_RUN_H_

#include <ostream>

#include "acctgen/command_line.h"

namespace acctgen {

// Produces the entry options ask for, writing it to out or into the password file, and
// errors to err. Returns the exit code: 0 when the entry was written or printed, else 1.
int runNtFamily(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace acctgen

#endif  // QV_ACCTGEN_NT_RUN_H_
