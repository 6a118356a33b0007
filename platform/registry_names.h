// The form in which the registry keeps key and value names.
//
// The emulated machine's registry.reg is UTF-8 throughout: a name given with a byte that
// starts no well-formed UTF-8 sequence is stored, and enumerated, with that byte as its
// Latin-1 character ("x\xAB" as "x«"), and opening, querying and setting take either
// spelling for the same key or value. A program that compares a name of its own with names
// it enumerates compares the stored form of its name, so that it finds what it wrote.
#ifndef QV_PLATFORM_REGISTRY_NAMES_H_
#define QV_PLATFORM_REGISTRY_NAMES_H_

#include <string>

namespace platform {

// Returns name as the registry stores and enumerates it: on the emulated machine in UTF-8,
// each stray byte as its Latin-1 character; on the real Windows registry as it is, since
// the narrow registry functions convert through the code page both ways themselves.
std::string storedRegistryName(const std::string& name);

}  // namespace platform

#endif  // QV_PLATFORM_REGISTRY_NAMES_H_
