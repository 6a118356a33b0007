/*
 * Runs a child program under a time limit and reduces the outcome to one number.
 */
#include "fixagent/child_program.h"

#include <cstdint>

#include "platform/process.h"

namespace fixagent {
namespace {

constexpr std::uint32_t kChildTimeoutMilliseconds = 10000;

}  // namespace

unsigned long exitCodeOf(const std::string& program, const std::vector<std::string>& arguments,
                         platform::ChildOutput output) {
  unsigned long exitCode = 1;
  // A failed start looks the same as a program that itself exits with 1.
  if (platform::runProgram(program, arguments, kChildTimeoutMilliseconds, &exitCode, output) != 0) return 1;
  return exitCode;
}

}  // namespace fixagent
