#include "contest_error.h"

#include <algorithm>
#include <cstdio>
#include <streambuf>

#include "contest_stream.h"

namespace {

// How much of a long line is shown on each side of the offending word, and
// how much of a long word.
constexpr std::streamoff kContext = 40;
constexpr std::streamoff kLongestWord = 40;

constexpr int kEof = std::char_traits<char>::eof();

// Where the report points: a line, and a span of bytes in it.
struct Location {
  long line = 1;
  std::streamoff lineStart = 0;
  std::streamoff spanStart = 0;
  std::streamoff spanLength = 0;  // 0: nothing to show
};

// Line numbers are only needed for a report, so they are counted here, by
// reading the file again up to the error, rather than on every word.
bool locate(std::streambuf& buffer, const ContestError& error, Location& where) {
  if (buffer.pubseekpos(0, std::ios::in) != 0) return false;
  Location last;  // just past the last word before the error
  long line = 1;
  std::streamoff lineStart = 0;
  for (std::streamoff p = 0; p < error.offset; ++p) {
    int c = buffer.sbumpc();
    if (c == kEof) break;
    if (c == '\n') {
      ++line;
      lineStart = p + 1;
    } else if (!ContestStream::isSpace(static_cast<char>(c))) {
      last = {line, lineStart, p + 1, 1};
    }
  }
  if (error.token.empty()) {
    where = last;
  } else {
    where = {line, lineStart, error.offset, static_cast<std::streamoff>(error.token.size())};
  }
  return true;
}

// Appends byte c as the organiser's terminal should show it; returns how many
// columns it takes (a UTF-8 continuation byte takes none).
int appendShown(std::string& shown, unsigned char c) {
  if (c == '\t') {
    shown += "\\t";
    return 2;
  }
  if (c < 0x20 || c == 0x7f) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
    shown += escaped;
    return 4;
  }
  shown += static_cast<char>(c);
  return (c & 0xc0) == 0x80 ? 0 : 1;
}

bool startsWithByteOrderMark(std::streambuf& buffer) {
  char start[3];
  return buffer.pubseekpos(0, std::ios::in) == 0 && buffer.sgetn(start, 3) == 3 &&
         std::string_view(start, 3) == "\xEF\xBB\xBF";
}

// The excerpt lines: the offending line, shortened around the span, and a caret
// line under the span.
std::string excerpt(std::streambuf& buffer, const Location& where) {
  std::streamoff lineStart = where.lineStart;
  // An editor shows no byte order mark, so neither does the excerpt.
  if (lineStart == 0 && startsWithByteOrderMark(buffer)) lineStart = 3;
  std::streamoff spanLength = std::min(where.spanLength, kLongestWord);
  std::streamoff from = std::max(lineStart, where.spanStart - kContext);
  std::streamoff to = where.spanStart + spanLength + kContext;
  if (buffer.pubseekpos(from, std::ios::in) != from) return "";

  std::string text = from > lineStart ? "..." : "";
  int column = static_cast<int>(text.size());
  int caretColumn = column, caretWidth = 0;
  std::streamoff p = from;
  for (; p < to; ++p) {
    int c = buffer.sgetc();
    if (c == kEof || c == '\n') break;
    buffer.sbumpc();
    // A Windows line end shows as an ordinary one.
    if (c == '\r' && (buffer.sgetc() == '\n' || buffer.sgetc() == kEof)) break;
    if (p == where.spanStart) caretColumn = column;
    int width = appendShown(text, static_cast<unsigned char>(c));
    column += width;
    if (p >= where.spanStart && p < where.spanStart + spanLength) caretWidth += width;
  }
  if (p == where.spanStart) caretColumn = column;
  if (p == to && buffer.sgetc() != kEof && buffer.sgetc() != '\n') text += "...";
  std::string caret(caretColumn, ' ');
  caret += '^';
  if (caretWidth > 1) caret.append(caretWidth - 1, '~');
  return text + "\n" + caret + "\n";
}

}  // namespace

std::string quotedWord(std::string_view text) {
  constexpr std::size_t kLongest = 60;
  std::string shown = "\"";
  for (char c : text.substr(0, kLongest)) appendShown(shown, static_cast<unsigned char>(c));
  if (text.size() > kLongest) shown += "...";
  return shown + "\"";
}

std::string describeContestError(std::istream& inFile, const ContestError& error,
                                 std::string_view program, std::string_view fileName) {
  std::string report(program);
  report += ": ";
  report += fileName;
  std::streambuf& buffer = *inFile.rdbuf();
  Location where;
  bool located = locate(buffer, error, where);
  if (located) report += ":" + std::to_string(where.line);
  report += ": " + error.message + "\n";
  if (located && where.spanLength > 0) {
    std::string number = std::to_string(where.line);
    std::string gutter(std::max<std::size_t>(number.size(), 5) - number.size(), ' ');
    std::string lines = excerpt(buffer, where);
    std::string::size_type newline = lines.find('\n');
    if (newline != std::string::npos) {
      report += gutter + number + " | " + lines.substr(0, newline + 1);
      report += gutter + std::string(number.size(), ' ') + " | " + lines.substr(newline + 1);
    }
  }
  if (!error.advice.empty()) report += "hint: " + error.advice + "\n";
  return report;
}
