// fixagent: repairs the management set-up of a managed Windows server.
#include <csignal>
#include <iostream>

#include "fixagent/fixagent.h"
#include "platform/standard_descriptors.h"

int main() {
  platform::openClosedStandardDescriptors();
#ifdef SIGPIPE
  // The report is written last, after the result files that the management server reads;
  // a reader of the report that has gone must not turn the run into a crash. Failed writes
  // of the report are let go: the exit code is always 0.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const int status = fixagent::runFixagent(std::cout);
  std::cout.flush();
  return status;
}
