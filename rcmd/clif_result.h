// The client's copy of one command status from the server: the next pieces of the command's
// output, whether it has ended, its exit code, and how long to wait before asking again.
#ifndef QV_RCMD_CLIF_RESULT_H_
#define QV_RCMD_CLIF_RESULT_H_

#include <cstdint>
#include <cstdio>
#include <string>

namespace rcmdclient {

struct ClifResult {
  std::string sessionId;         // empty when the status had none
  bool complete = false;         // the command has ended
  std::int32_t pollPeriod = 0;   // milliseconds to wait before the next status call
  std::int32_t returnCode = 0;   // the command's exit code, once complete
  std::string err;               // the next piece of the command's standard error
  bool errOpen = false;
  std::string out;               // the next piece of the command's standard output
  bool outOpen = false;
};

// Returns a poll period in milliseconds as the client waits it: a server's value below 0 or
// beyond what 32 bits hold is clamped to 0 .. 2147483647 rather than wrapped.
std::int32_t clampPollPeriod(std::int64_t milliseconds);

// Writes the result's standard output piece to out, flushed, then its standard error piece
// to err, flushed; an empty piece writes and flushes nothing.
void writeOutput(const ClifResult& result, std::FILE* out = stdout, std::FILE* err = stderr);

// Dumps the result on out for diagnosis (the debug build only).
void printClifResult(const ClifResult& result, std::FILE* out = stdout);

}  // namespace rcmdclient

#endif  // QV_RCMD_CLIF_RESULT_H_
