// fixagent: repairs the management set-up of a managed Windows server.
#include <iostream>

#include "fixagent/fixagent.h"

int main() {
  const int status = fixagent::runFixagent(std::cout);
  std::cout.flush();
  return status;
}
