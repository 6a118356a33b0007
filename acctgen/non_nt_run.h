// acctgen's run on a Windows machine outside the NT family (Windows 95, 98, Me), which has
// no account database to look in: it prints the administrator's entry and the current
// user's.
#ifndef QV_ACCTGEN_NON_NT_RUN_H_
#define QV_ACCTGEN_NON_NT_RUN_H_

#include <ostream>

#include "acctgen/command_line.h"

namespace acctgen {

// Prints the entries to out, with homes under the -p value or "/home/". Returns the exit
// code, 0.
int runOutsideNtFamily(const Options& options, std::ostream& out);

}  // namespace acctgen

#endif  // QV_ACCTGEN_NON_NT_RUN_H_
