// Lines of the text files the repairs edit, which belong to administrators and other
// programs. A line is its text and its line end: a line feed, or a carriage return and a
// line feed; the last line of a file may have none. A carriage return alone is part of a
// line's text. Edits take and add whole lines, so that every other line of a file stays as
// it was and the lines added end the way the file's own lines end.
#ifndef QV_FIXAGENT_TEXT_LINES_H_
#define QV_FIXAGENT_TEXT_LINES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace fixagent {

// The line end of a file that has none yet.
inline constexpr std::string_view kCrLf = "\r\n";

// One line of a text: [start, end) is its text, [end, next) its line end (empty for a last
// line without one).
struct TextLine {
  size_t start = 0;
  size_t end = 0;
  size_t next = 0;
};

// Returns the line end that text's lines take: its first one, CR LF or LF; CR LF for a text
// without any.
std::string_view lineEndOf(std::string_view text);

// Returns whether text ends with a line end.
bool endsWithLineEnd(std::string_view text);

// Returns the line that holds the byte at pos (a line end belongs to the line it ends).
// pos must not lie past the text's end.
TextLine lineAt(std::string_view text, size_t pos);

// Returns the end of the line end that starts at pos, or pos when none starts there.
size_t pastLineEnd(std::string_view text, size_t pos);

// Appends line to *text as a line of its own: preceded by lineEnd when *text ends with a
// line that has none, and followed by lineEnd when withLineEnd.
void appendLine(std::string* text, std::string_view line, std::string_view lineEnd, bool withLineEnd);

// Returns text without the white space at its start and end: spaces, tabs, and carriage
// returns, which at a line's end are what is left of a line end.
std::string_view withoutWhiteSpace(std::string_view text);

}  // namespace fixagent

#endif  // QV_FIXAGENT_TEXT_LINES_H_
