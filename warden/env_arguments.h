// "-env NAME=value" arguments of the daemon launcher.
#ifndef QV_WARDEN_ENV_ARGUMENTS_H_
#define QV_WARDEN_ENV_ARGUMENTS_H_

// Applies each "-env" argument and the one after it to the process environment (an empty
// value removes the variable) and drops both from argv; a "-env" in the last place stays.
// With fewer than 3 arguments nothing is done. Returns the number of arguments kept, which
// are moved to the front of argv in their order; the entries after them, up to the old
// argc, become null.
int applyEnvArguments(int argc, char** argv);

#endif  // QV_WARDEN_ENV_ARGUMENTS_H_
