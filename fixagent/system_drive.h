// The drive Windows is installed on, where the agents keep their files.
#ifndef QV_FIXAGENT_SYSTEM_DRIVE_H_
#define QV_FIXAGENT_SYSTEM_DRIVE_H_

#include <string>

namespace fixagent {

// Returns the first two characters of the Windows directory ("C:"), which every path of
// the agents' files starts with.
std::string systemDrive();

}  // namespace fixagent

#endif  // QV_FIXAGENT_SYSTEM_DRIVE_H_
