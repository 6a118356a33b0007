// Where the managed machine's Cygwin environment keeps its root and its home directories:
// the Windows directories mounted as / and /home, from Cygwin's mount table in the
// registry.
#ifndef QV_FIXAGENT_CYGWIN_MOUNTS_H_
#define QV_FIXAGENT_CYGWIN_MOUNTS_H_

#include <optional>
#include <string>

namespace fixagent {

// Returns the Windows directory mounted as / ("C:\cygwin"), or nothing without one.
std::optional<std::string> cygwinRoot();

// Returns the Windows directory mounted as /home, or nothing without one.
std::optional<std::string> cygwinHomeRoot();

}  // namespace fixagent

#endif  // QV_FIXAGENT_CYGWIN_MOUNTS_H_
