/*
 * Delivers a command status to the user: its output pieces go to the two streams as raw bytes, and
 * its poll period is brought into 32 bits. CLIClientInvoke::outcome() uses the clamp while it
 * copies a record and, in debug builds, the dump once the copy is complete.
 */
#include "rcmd/clif_result.h"

#include <algorithm>
#include <cinttypes>

namespace rcmdclient {
namespace {

void writePiece(const std::string& piece, std::FILE* stream) {
  if (piece.empty()) return;
  for (char c : piece) std::fputc(static_cast<unsigned char>(c), stream);
  // Without the flush, a piece could sit in the buffer while the client waits for the next poll.
  std::fflush(stream);
}

}  // namespace

std::int32_t clampPollPeriod(std::int64_t milliseconds) {
  // The comparison is made in 64 bits, before the cast: 3000000000 becomes 2147483647 and -5
  // becomes 0.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(milliseconds, 0, INT32_MAX));
}

void writeOutput(const ClifResult& result, std::FILE* out, std::FILE* err) {
  writePiece(result.out, out);
  writePiece(result.err, err);
}

void printClifResult(const ClifResult& result, std::FILE* out) {
  std::fputs("============DEBUG===============\n", out);
  std::fputs("========CLIClientInvoke::printClifResult()=======\n", out);
  std::fprintf(out, "      sessID=%s\n", result.sessionId.c_str());
  std::fprintf(out, "      retCode=%" PRId32 "\n", result.returnCode);
  std::fprintf(out, "      complete=%s\n", result.complete ? "true" : "false");
  std::fprintf(out, "      Poll Period=%" PRId32 "\n", result.pollPeriod);
  std::fprintf(out, "      Stdout length=%zu\n", result.out.size());
  std::fprintf(out, "      outOpen=%s\n", result.outOpen ? "true" : "false");
  std::fputs("      ---STDOUT---\n", out);
  // Written by length, since the output may hold zero bytes, at which "%s" would stop.
  std::fwrite(result.out.data(), 1, result.out.size(), out);
  std::fputs("\n", out);
  std::fprintf(out, "      stderr length=%zu\n", result.err.size());
  std::fprintf(out, "      errOpen=%s\n", result.errOpen ? "true" : "false");
  std::fputs("      ---STDERR---\n", out);
  std::fwrite(result.err.data(), 1, result.err.size(), out);
  std::fputs("\n", out);
  std::fputs("===========END DEBUG===============\n", out);
}

}  // namespace rcmdclient
