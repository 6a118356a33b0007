// acctgen: writes one Cygwin password-file entry for a Windows (local or domain) account.
#include <iostream>
#include <string>
#include <vector>

#include "acctgen/acctgen.h"
#include "platform/standard_descriptors.h"

int main(int argc, char** argv) {
  // Before any file is opened: a closed standard stream would hand its number to the
  // password file.
  platform::openClosedStandardDescriptors();
  const std::vector<std::string> arguments(argv, argv + argc);
  const int status = acctgen::runAcctgen(arguments, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
