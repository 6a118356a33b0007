// The system's text for an error code, as FormatMessageA gives it from the system's
// message table.
//
// The text is one sentence ending in its full stop; the line end Windows appends is not
// part of it, so callers put the text where their own formats want it. Codes without a
// system text (among them the network-management codes such as 2221) give none, and
// callers fall back to quoting the number.
#ifndef QV_PLATFORM_SYSTEM_MESSAGES_H_
#define QV_PLATFORM_SYSTEM_MESSAGES_H_

#include <optional>
#include <string>

namespace platform {

// Returns the system's text for the Win32 error code, or nothing when it has none.
std::optional<std::string> systemErrorText(unsigned long code);

}  // namespace platform

#endif  // QV_PLATFORM_SYSTEM_MESSAGES_H_
