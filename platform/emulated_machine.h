// The emulated Windows machine that the registry and service programs manage on POSIX.
//
// On a POSIX host there is no Windows machine to manage, so those programs work on a
// directory that stands in for one: registry.reg holds its registry (see README.md) and
// drive_c/, drive_d/ ... hold its drives. The environment variable QV_MACHINE names the
// directory, so tests and trial installations each bring their own machine.
//
// On Windows the programs manage the real machine, unless QV_MACHINE is set: then they
// work on the emulated machine it names, as on POSIX (its registry, services, accounts,
// clock, version, hosts file and drives). That switch is how the Windows build's program
// tests give each test a machine of its own, with accounts and domains that Wine does not
// have and services that stop and start as the test wants.
#ifndef QV_PLATFORM_EMULATED_MACHINE_H_
#define QV_PLATFORM_EMULATED_MACHINE_H_

#include <string>

namespace platform {

// The machine directory used when QV_MACHINE is unset or empty.
inline constexpr const char* kDefaultMachineDirectory = "/var/opt/qv/machine";

// Returns whether the programs work on the emulated machine: always on POSIX; on Windows
// when QV_MACHINE is set and not empty. Read anew at each call.
bool usesEmulatedMachine();

// Returns the machine directory: QV_MACHINE, or else kDefaultMachineDirectory. Read anew at
// each call, without trailing slashes.
std::string emulatedMachineDirectory();

// Returns the path of the machine's registry file, registry.reg in the machine directory.
std::string emulatedRegistryFile();

}  // namespace platform

#endif  // QV_PLATFORM_EMULATED_MACHINE_H_
