// Windows paths in the form Cygwin gives them.
//
// A drive letter and colon become "/cygdrive/" and the letter, as typed; every backslash
// becomes "/". Anything else is kept, so a path that is already a Cygwin one
// ("/home\ann", as the home rules make it) comes out as "/home/ann".
#ifndef QV_ACCTGEN_CYGWIN_PATH_H_
#define QV_ACCTGEN_CYGWIN_PATH_H_

#include <string>

namespace acctgen {

// Returns the Cygwin form of windowsPath, whole however long.
std::string cygwinPathOf(const std::string& windowsPath);

}  // namespace acctgen

#endif  // QV_ACCTGEN_CYGWIN_PATH_H_
