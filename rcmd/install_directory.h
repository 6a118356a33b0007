// Where the client's files live, and which command it stands for, both derived from the
// path the program was started under (its argument 0).
//
// The client is installed once per server command, under that command's name, in the
// product's "bin" directory; its configuration file and TLS files sit in that directory.
// Paths use the host's directory separator and search-path conventions (platform/paths.h).
#ifndef QV_RCMD_INSTALL_DIRECTORY_H_
#define QV_RCMD_INSTALL_DIRECTORY_H_

#include <string>

namespace rcmdclient {

// Returns the directory holding the client's files for a program started as programPath:
// the program's own directory when the path names one, else the first "PATH" directory
// holding the program, else the current directory; in every case followed by "..", "bin"
// and a trailing separator (/opt/qv/bin/qvnode gives /opt/qv/bin/../bin/).
std::string installDirectory(const std::string& programPath);

// Returns the command the program stands for: the last component of programPath, without
// its extension, with the letters A to Z in lower case (C:\App\bin\Report.EXE gives report).
std::string commandName(const std::string& programPath);

}  // namespace rcmdclient

#endif  // QV_RCMD_INSTALL_DIRECTORY_H_
