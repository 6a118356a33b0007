/*
 * Finds line boundaries by searching for line feeds and then looking one byte back for a carriage
 * return that belongs to the line end. The functions keep no state and deal in byte offsets, so an
 * offset has to be taken anew once the text has changed.
 */
#include "fixagent/text_lines.h"

namespace fixagent {

std::string_view lineEndOf(std::string_view text) {
  const size_t lineFeed = text.find('\n');
  if (lineFeed == std::string_view::npos) return kCrLf;
  return lineFeed > 0 && text[lineFeed - 1] == '\r' ? kCrLf : std::string_view("\n");
}

bool endsWithLineEnd(std::string_view text) { return text.ends_with('\n'); }

TextLine lineAt(std::string_view text, size_t pos) {
  TextLine line;
  // A pos on a line feed must find the line feed before it, so the search starts at pos - 1. At 0
  // that would wrap around to npos and search the whole text.
  const size_t before = pos == 0 ? std::string_view::npos : text.rfind('\n', pos - 1);
  line.start = before == std::string_view::npos ? 0 : before + 1;
  const size_t lineFeed = text.find('\n', pos);
  if (lineFeed == std::string_view::npos) {
    line.end = line.next = text.size();
    return line;
  }
  line.next = lineFeed + 1;
  line.end = lineFeed > line.start && text[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
  return line;
}

size_t pastLineEnd(std::string_view text, size_t pos) {
  if (text.substr(pos).starts_with(kCrLf)) return pos + 2;
  if (text.substr(pos).starts_with('\n')) return pos + 1;
  return pos;
}

void appendLine(std::string* text, std::string_view line, std::string_view lineEnd, bool withLineEnd) {
  if (!text->empty() && !endsWithLineEnd(*text)) *text += lineEnd;
  *text += line;
  if (withLineEnd) *text += lineEnd;
}

std::string_view withoutWhiteSpace(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\r";
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

}  // namespace fixagent
