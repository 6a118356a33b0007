// Where a Cygwin user's home directory is.
//
// Cygwin's /home is the Windows directory its mount table names: the home root. A user's
// home is the profile folder Windows keeps for the account when there is one on disk, and
// otherwise a shared default folder under the home root, made when it is missing. A home
// inside the home root is given as /home/..., since Cygwin sees it there.
#ifndef QV_ACCTGEN_HOME_DIRECTORY_H_
#define QV_ACCTGEN_HOME_DIRECTORY_H_

#include <ostream>
#include <string>

namespace acctgen {

// Name of the default home folder under the home root.
inline constexpr const char* kDefaultHomeName = "vantorixssh";

// Reads the home root from Cygwin's mount table into *root. On failure writes the message
// to err and returns false.
bool readHomeRoot(std::string* root, std::ostream& err);

// Settles the home directory of windowsUser, whose SID text is sid (empty when unknown),
// below homeRoot, and stores it in *home: a Windows path, or a path starting with "/home"
// for one inside the home root. On failure writes the message to err and returns false.
bool settleHomeDirectory(const std::string& homeRoot, const std::string& sid, const std::string& windowsUser,
                         std::string* home, std::ostream& err);

}  // namespace acctgen

#endif  // QV_ACCTGEN_HOME_DIRECTORY_H_
