// What must hold before anything is repaired: administrator rights, no installation in
// progress, and a Windows version of 5 or later. Each check that fails records its code.
#ifndef QV_FIXAGENT_PRECONDITIONS_H_
#define QV_FIXAGENT_PRECONDITIONS_H_

#include "fixagent/repair_results.h"

namespace fixagent {

// Returns whether the caller may manage services (the service control manager opens with
// full access); records kNoAdministratorRights when not.
bool checkAdministratorRights(RepairResults* results);

// Returns whether no installation of the deployment agent is running; records
// kInstallationInProgress when one is.
bool checkNoInstallationRunning(RepairResults* results);

// Returns whether Windows is version 5 or later; records kWindowsTooOld when not.
bool checkWindowsVersion(RepairResults* results);

}  // namespace fixagent

#endif  // QV_FIXAGENT_PRECONDITIONS_H_
