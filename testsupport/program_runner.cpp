/*
 * Locates the built programs and adds a runProgram wrapper that passes both captured streams
 * through hostText.
 */
#include "testsupport/program_runner.h"

#include "testsupport/files.h"

namespace testsupport {

std::string programDirectory() { return QV_PROGRAM_DIR; }

ProgramResult runConsoleProgram(const ProgramRun& run) {
  ProgramResult result = runProgram(run);
  result.out = hostText(result.out);
  result.err = hostText(result.err);
  return result;
}

}  // namespace testsupport
