#include "mibc/mib_object.h"

namespace mibc {

const TypeDefinition* findType(const TypeTable& table, const std::string& name) {
  // Type names are compared by exact text; the first definition wins, as the parser keeps
  // only the first of two identical ones.
  for (const TypeDefinition& type : table) {
    if (type.name == name) return &type;
  }
  return nullptr;
}

}  // namespace mibc
