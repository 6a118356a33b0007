/*
 * Mode "w" already empties the file, so ending has nothing to cut.
 */
#include "mibc/output_file.h"

namespace mibc {

std::FILE* openOutputFile(const std::string& name) { return std::fopen(name.c_str(), "w"); }

bool endOutputFile(std::FILE* /*file*/) { return true; }

}  // namespace mibc
