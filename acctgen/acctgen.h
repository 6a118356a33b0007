// acctgen: writes the Cygwin password-file entry through which a Windows user logs on to
// the managed machine's OpenSSH service.
#ifndef QV_ACCTGEN_ACCTGEN_H_
#define QV_ACCTGEN_ACCTGEN_H_

#include <ostream>
#include <string>
#include <vector>

namespace acctgen {

// Runs acctgen with argv (the program's name first), writing what it prints to out and
// its messages to err. Returns the exit code: 0 or 1.
int runAcctgen(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

}  // namespace acctgen

#endif  // QV_ACCTGEN_ACCTGEN_H_
