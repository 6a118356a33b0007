// The emulated Windows machine that the registry and service programs manage on POSIX.
//
// On a POSIX host there is no Windows machine to manage, so those programs work on a
// directory that stands in for one: registry.reg holds its registry (see README.md) and
// drive_c/, drive_d/ ... hold its drives. The environment variable QV_MACHINE names the
// directory, so tests and trial installations each bring their own machine.
#ifndef QV_PLATFORM_EMULATED_MACHINE_H_
#define QV_PLATFORM_EMULATED_MACHINE_H_

#include <string>

namespace platform {

// The machine directory used when QV_MACHINE is unset or empty.
inline constexpr const char* kDefaultMachineDirectory = "/var/opt/qv/machine";

// Returns the machine directory: QV_MACHINE, or else kDefaultMachineDirectory. Read anew at
// each call, without trailing slashes.
std::string emulatedMachineDirectory();

// Returns the path of the machine's registry file, registry.reg in the machine directory.
std::string emulatedRegistryFile();

}  // namespace platform

#endif  // QV_PLATFORM_EMULATED_MACHINE_H_
