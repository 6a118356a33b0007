// smic: compiles one SNMP MIB file into a self-contained SMIv1 definition file.
#include <string>
#include <vector>

#include "mibc/driver.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return mibc::runSmic(arguments);
}
