#include "acctgen/nt_run.h"

#include <string>

#include "acctgen/account_entry.h"
#include "acctgen/account_lookup.h"
#include "acctgen/cygwin_path.h"
#include "acctgen/home_directory.h"
#include "acctgen/password_file.h"
#include "acctgen/sid_string.h"

namespace acctgen {

int runNtFamily(const Options& options, std::ostream& out, std::ostream& err) {
  if (options.windowsUser.empty()) {
    err << "Specify which user to add with -u option\n";
    return 1;
  }
  Account account;
  if (!lookUpAccount(options.windowsUser, options.domain, &account, err)) return 1;
  const std::string sid = account.sid ? sidString(*account.sid) : std::string();

  // The mount table is read even when -p names the home: a machine without Cygwin's /home
  // has no set-up to write an entry for.
  std::string homeRoot;
  if (!readHomeRoot(&homeRoot, err)) return 1;
  std::string home = options.homePath;
  if (home.empty() && !settleHomeDirectory(homeRoot, sid, account.windowsUser, &home, err)) return 1;

  NtEntry entry;
  entry.name = options.sshUser.empty() ? account.accountName : options.sshUser;
  entry.uid = account.uid;
  entry.gid = account.gid;
  entry.fullName = account.fullName;
  entry.referencedDomain = account.referencedDomain;
  entry.windowsUser = account.windowsUser;
  entry.sid = sid;
  entry.home = cygwinPathOf(home);
  const std::string text = formatNtEntry(entry);

  // An entry that cannot go into the file is printed, so it is not lost.
  if (options.passwordFile.empty() || !writeEntryToPasswordFile(options.passwordFile, entry.name, text)) out << text;
  return 0;
}

}  // namespace acctgen
