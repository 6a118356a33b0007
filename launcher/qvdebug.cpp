/*
 * Writes the process's diagnostic trace, with indentation that follows the calls. dbgInit picks
 * the stream, stamps it and fills the level mask; the writers then format lines from the shared
 * stream and indentation string. The writers do not look at the mask, so the caller has to test it
 * first. Without a stream they write nothing, though entry and exit still move the depth.
 */
#include "launcher/qvdebug.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

std::int32_t dbgMask = 0;
std::FILE* dbgStream = nullptr;
int dbgOwnsStream = 1;
int dbgDepth = 0;
std::string dbgIndentStr;

void dbgInit(std::int32_t levels, const char* levelVariable, const char* path) {
  if (dbgStream == nullptr) {
    if (path != nullptr) {
      dbgStream = std::fopen(path, "w");
      if (dbgStream == nullptr) {
        // Saved at once, because the output calls below may change errno.
        const int error = errno;
        std::fprintf(stderr, "Can't open debug trace file. '%s'\n", path);
        std::fprintf(stderr, "Error #%d - %s\n", error, std::strerror(error));
      }
      dbgOwnsStream = 1;
    } else {
      dbgStream = stderr;
      dbgOwnsStream = 0;
    }
  }
  if (dbgStream != nullptr) {
    // Unbuffered, so that the trace is complete even when the process dies inside Java.
    std::setvbuf(dbgStream, nullptr, _IONBF, 0);
    const std::time_t now = std::time(nullptr);
    if (now > 0) {
      // asctime ends its text with a newline, so the one in the format adds an empty line after
      // the stamp.
      if (const std::tm* local = std::localtime(&now)) std::fprintf(dbgStream, "%s\n", std::asctime(local));
    }
  }
  dbgAddLevels(levels);
  if (levelVariable != nullptr) {
    if (const char* value = std::getenv(levelVariable)) {
      // Parsing writes into its text, so it gets a copy and the environment's own string stays
      // intact.
      std::string text(value);
      dbgParseLevels(text.data(), dbgMask);
    }
  }
}

void dbgClose() {
  // Standard error is left open and dbgStream keeps pointing to it. After closing a file the
  // pointer is cleared, so a later dbgInit can open a new one.
  if (dbgOwnsStream == 1 && dbgStream != nullptr) {
    std::fclose(dbgStream);
    dbgStream = nullptr;
  }
}

std::int32_t dbgAddLevels(std::int32_t bits) { return dbgMask |= bits; }

void dbgClearLevels() { dbgMask = 0; }

// Builds the string before raising the depth, so an entry line stands at its caller's level: at
// depth 2 it gets two spaces and the depth becomes 4.
void dbgIndent() {
  dbgIndentStr.assign(dbgDepth, ' ');
  dbgDepth += 2;
}

// Lowers the depth first, so an exit line is aligned with its entry line. The floor of 0 covers an
// exit without an entry, as when call tracing is switched on inside a function.
void dbgUnindent() {
  dbgDepth -= 2;
  if (dbgDepth < 0) dbgDepth = 0;
  dbgIndentStr.assign(dbgDepth, ' ');
}

void dbgResetIndent() {
  dbgDepth = 0;
  dbgIndentStr.clear();
}

void dbgParseLevels(char* text, std::int32_t& mask) {
  if (text == nullptr) return;
  char* save = nullptr;
  // strtok_r skips empty fields, so 0,,31 gives two tokens.
  for (char* token = strtok_r(text, ",", &save); token != nullptr; token = strtok_r(nullptr, ",", &save)) {
    // Read as atoi does: leading blanks, a sign, digits up to the first other character.
    const int level = static_cast<int>(std::strtol(token, nullptr, 10));
    if (level > 31) {
      std::fprintf(stderr, "DBG: Bad debug level number - %d\n", level);
      continue;
    }
    // The low five bits pick the level, so negative numbers wrap: -1 sets bit 31 and -30 sets bit
    // 2. The shifted 1 is unsigned because bit 31 is the sign bit of an int.
    mask |= static_cast<std::int32_t>(1u << (static_cast<unsigned>(level) & 31u));
  }
}

// A failed open leaves no stream; the statements then write nothing.
void dbgWriteEnter(const char* file, const char* name) {
  dbgIndent();
  if (dbgStream == nullptr) return;
  std::fprintf(dbgStream, "%-20s:%sEntering %s()\n", file, dbgIndentStr.c_str(), name);
}

void dbgWriteLeave(const char* file, const char* name, int line) {
  dbgUnindent();
  if (dbgStream == nullptr) return;
  std::fprintf(dbgStream, "%-20s:%sLeaving  %s() at %d\n", file, dbgIndentStr.c_str(), name, line);
}

void dbgWriteMessage(const char* file, const char* text) {
  if (dbgStream == nullptr) return;
  std::fprintf(dbgStream, "%-20s: %s    %s\n", file, dbgIndentStr.c_str(), text);
}

void dbgWriteString(const char* file, const char* expression, const char* value) {
  if (dbgStream == nullptr) return;
  std::fprintf(dbgStream, "%-20s: %s    %s='%s'\n", file, dbgIndentStr.c_str(), expression,
               value != nullptr ? value : "<NULL>");
}

void dbgWriteString(const char* file, const char* expression, const std::string& value) {
  dbgWriteString(file, expression, value.c_str());
}

void dbgWriteInt(const char* file, const char* expression, long long value) {
  if (dbgStream == nullptr) return;
  std::fprintf(dbgStream, "%-20s: %s    %s=%lld\n", file, dbgIndentStr.c_str(), expression, value);
}
