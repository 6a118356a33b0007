// smic: compiles one SNMP MIB file into a self-contained SMIv1 definition file.
#include <string>
#include <vector>

#include "mibc/driver.h"
#include "platform/standard_descriptors.h"

int main(int argc, char** argv) {
  // Before any file is opened: a closed standard stream would hand its number to the
  // output file.
  platform::openClosedStandardDescriptors();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return mibc::runSmic(arguments);
}
