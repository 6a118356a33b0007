// The run sequence of smic, the MIB compiler: one MIB file in, <base>.cfg out.
//
//   smic [-d <dirspec>] <mibfile>
//
// A run compiles the main file (MAIN_PASS) into <base>.int, then each module its IMPORTS name
// (IMPORT_PASS) into <base>.imports, keeps up to ten earlier outputs as <base>.cfg_1 ...
// <base>.cfg_10, and assembles <base>.cfg from a header and the two temporary files. The
// temporary files are deleted on every exit once the base name is known.
#ifndef QV_MIBC_DRIVER_H_
#define QV_MIBC_DRIVER_H_

#include <cstdio>
#include <string>
#include <vector>

namespace mibc {

// Runs smic with arguments (argv without the program name), writing every text to console.
// Returns the exit status: 0 on success, with or without warnings, and for the bare usage
// text; 1 otherwise. May change the working directory (-d).
int runSmic(const std::vector<std::string>& arguments, std::FILE* console = stdout);

}  // namespace mibc

#endif  // QV_MIBC_DRIVER_H_
