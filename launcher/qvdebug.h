// The launchers' diagnostic trace.
//
// Off unless QV_DTRACE lists trace levels (see QvDebugInit). When on, every trace statement
// of an enabled level writes one line to the process's trace stream. Two levels drive
// output: DBG_MESSAGES (bit 0) for message and value lines, DBG_CALLS (bit 31) for the
// entry and exit lines, whose indentation shows the call tree.
//
// The state is process-wide and unguarded: only the launcher's main thread traces.
// Statements are macros so that they capture the source file and line where they stand;
// with tracing off each one costs a single test of dbgMask.
#ifndef QV_LAUNCHER_QVDEBUG_H_
#define QV_LAUNCHER_QVDEBUG_H_

#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr std::int32_t DBG_MESSAGES = 0x00000001;
inline constexpr std::int32_t DBG_CALLS = static_cast<std::int32_t>(0x80000000u);

// Trace level mask; bit n set means level n is on.
extern std::int32_t dbgMask;
// Where trace lines go; null while no stream is open.
extern std::FILE* dbgStream;
// 1: the facility opened dbgStream and dbgClose closes it; 0: it is standard error.
extern int dbgOwnsStream;
// Current indentation depth in spaces; moves in steps of 2.
extern int dbgDepth;
// dbgDepth spaces as of the last entry or exit statement.
extern std::string dbgIndentStr;

// Opens the trace stream if none is open (the file at path, or standard error without a
// path), writes the time stamp, and adds levels and the levels listed in the environment
// variable called levelVariable.
void dbgInit(std::int32_t levels, const char* levelVariable, const char* path);
// Closes the stream if the facility opened it.
void dbgClose();
// ORs bits into dbgMask and returns the new mask.
std::int32_t dbgAddLevels(std::int32_t bits);
void dbgClearLevels();
void dbgIndent();
void dbgUnindent();
void dbgResetIndent();
// ORs the comma-separated level numbers of text into mask; a number above 31 is reported
// on standard error and ignored. A null text changes nothing.
void dbgParseLevels(char* text, std::int32_t& mask);

// The line writers behind the statements; call them through the macros.
void dbgWriteEnter(const char* file, const char* name);
void dbgWriteLeave(const char* file, const char* name, int line);
void dbgWriteMessage(const char* file, const char* text);
void dbgWriteString(const char* file, const char* expression, const char* value);
void dbgWriteString(const char* file, const char* expression, const std::string& value);
void dbgWriteInt(const char* file, const char* expression, long long value);

#define DBG_ENTER(name)                              \
  do {                                               \
    if (dbgMask < 0) dbgWriteEnter(__FILE__, name);  \
  } while (0)
#define DBG_LEAVE(name)                                        \
  do {                                                         \
    if (dbgMask < 0) dbgWriteLeave(__FILE__, name, __LINE__);  \
  } while (0)
#define DBG_MSG(text)                                                 \
  do {                                                                \
    if (dbgMask & DBG_MESSAGES) dbgWriteMessage(__FILE__, text);      \
  } while (0)
#define DBG_STR(expr)                                                 \
  do {                                                                \
    if (dbgMask & DBG_MESSAGES) dbgWriteString(__FILE__, #expr, expr);  \
  } while (0)
#define DBG_INT(expr)                                                 \
  do {                                                                \
    if (dbgMask & DBG_MESSAGES) dbgWriteInt(__FILE__, #expr, (expr)); \
  } while (0)

#endif  // QV_LAUNCHER_QVDEBUG_H_
