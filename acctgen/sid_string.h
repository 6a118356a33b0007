// The text form of a security identifier in the password file's comment field.
//
// "S-1-", the least significant byte of the identifier authority in decimal, then "-" and
// each sub-authority as an unsigned decimal number. The revision is always written as 1,
// and authorities beyond one byte (which no account SID has) show only their last byte,
// so the text stays what the Cygwin set-up has always been given.
#ifndef QV_ACCTGEN_SID_STRING_H_
#define QV_ACCTGEN_SID_STRING_H_

#include <string>

#include "platform/accounts.h"

namespace acctgen {

// Returns the text of sid, such as "S-1-5-21-11-22-33-1107".
std::string sidString(const platform::Sid& sid);

}  // namespace acctgen

#endif  // QV_ACCTGEN_SID_STRING_H_
