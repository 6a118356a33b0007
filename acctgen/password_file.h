// Replacing a user's entry in a Cygwin password file.
//
// The file is first copied to its backup (the name with ".bak"), and the new file is built
// from that backup: every line of it that has a ":" and does not belong to the user, in
// its order and whole however long, then the new entry. The new file takes the old one's
// place in one step, so the password file is never half written.
//
// The file is only rebuilt from a backup that holds what the file holds. When the copy to
// the backup fails, an older backup may be lying there, and rebuilding from it would drop
// every entry added since; the file is then left alone, as it is when no backup can be
// read. A file that does not exist is rebuilt from the backup of an earlier run, if any.
#ifndef QV_ACCTGEN_PASSWORD_FILE_H_
#define QV_ACCTGEN_PASSWORD_FILE_H_

#include <string>

namespace acctgen {

// Suffix of the backup beside the password file.
inline constexpr const char* kBackupSuffix = ".bak";

// Returns the text of a password file made from old: its lines that have a ":" and whose
// name (the text before the first ":") is not name, compared without regard to case, and
// then entry.
std::string passwordFileWithEntry(const std::string& old, const std::string& name, const std::string& entry);

// Puts entry in the place of name's entry in the password file at path (a Windows path),
// keeping a backup. Returns false, with the file untouched, when the entry could not be
// written there.
bool writeEntryToPasswordFile(const std::string& path, const std::string& name, const std::string& entry);

}  // namespace acctgen

#endif  // QV_ACCTGEN_PASSWORD_FILE_H_
