// Lines of the Cygwin password file as the SSH repair reads them: each line by itself,
// its account name the text before the line's first ":".
#ifndef QV_FIXAGENT_PASSWORD_ENTRIES_H_
#define QV_FIXAGENT_PASSWORD_ENTRIES_H_

#include <string>
#include <string_view>

namespace fixagent {

// Returns whether line (with or without its line end) is the entry of name, compared
// without regard to case.
bool isEntryOf(std::string_view line, const std::string& name);

// Returns whether a line of the password file text is the entry of name.
bool hasEntryOf(std::string_view text, const std::string& name);

}  // namespace fixagent

#endif  // QV_FIXAGENT_PASSWORD_ENTRIES_H_
