#include "contest_error.h"

#include <algorithm>
#include <vector>

#include "contest_file.h"
#include "contest_format.h"
#include "contest_hint.h"
#include "shown_text.h"

namespace {

// How much of a long line is shown on each side of the offending word, and
// how much of a long word.
constexpr std::int64_t kContext = 40;
constexpr std::int64_t kLongestShownWord = 40;
// Bytes read past the excerpt, so that its last character is whole.
constexpr std::int64_t kLongestCharacter = 4;

// What the report's own pass over the file finds out: what the hints need,
// and the bytes of the excerpt.
struct Scan : MistakeSurroundings {
  // Bytes of the offending line, from `shownStart` to just past the excerpt.
  std::int64_t shownStart = 0;
  std::string shown;
};

// True if byte `c` at offset `p` fits `text` where the run read it at `start`:
// a byte outside the text always fits.
bool fits(std::int64_t p, char c, std::string_view text, std::int64_t start) {
  return p < start || p - start >= static_cast<std::int64_t>(text.size()) ||
         text[static_cast<std::size_t>(p - start)] == c;
}

// Reads `contest` once, up to what the report needs: the line of `offset`, the
// bytes around it up to `shownEnd`, and `wordsWanted` words after the
// offending word. A line ends at a line feed, or at a carriage return not
// followed by one (as classic Mac files end lines). The pass counts as read
// only if it reaches the end of the offending word and finds there the bytes
// the run read (the word, the contestant's name): a file that has changed
// since then gets no line number, never the wrong one.
Scan scan(ByteSource& contest, const ContestError& error, std::int64_t offset,
          std::int64_t shownEnd, std::size_t wordsWanted) {
  const std::int64_t wordEnd = error.offset + static_cast<std::int64_t>(error.word.size());
  Scan found;
  std::vector<char> block(1 << 14);
  bool inWord = false, lineDone = false, wholeLineDone = false, afterCarriageReturn = false;
  bool inFirstWord = false;
  std::int64_t p = 0;
  std::string err;
  auto startLine = [&found](std::int64_t start) {
    ++found.line;
    found.lineStart = found.shownStart = start;
    found.shown.clear();
    found.wholeLine.clear();
    found.wholeLineKept = true;
  };
  for (;;) {
    std::size_t got = 0;
    if (!contest.read(block.data(), block.size(), &got, &err)) return found;
    if (got == 0) break;
    for (std::size_t i = 0; i < got; ++i, ++p) {
      char c = block[i];
      if (!fits(p, c, error.word, error.offset) || !fits(p, c, error.name, error.nameOffset)) {
        return found;
      }
      if (afterCarriageReturn && p <= offset && c != '\n') startLine(p);
      afterCarriageReturn = c == '\r';
      const bool inByteOrderMark = p < static_cast<std::int64_t>(kByteOrderMark.size()) &&
                                   c == kByteOrderMark[static_cast<std::size_t>(p)];
      if (found.firstWordLine == 0 && !isWhitespace(c) && !inByteOrderMark) {
        found.firstWordLine = found.line;
        inFirstWord = true;
      }
      inFirstWord = inFirstWord && !isWhitespace(c);
      if (inFirstWord && found.firstWord.size() <= kLongestWord) found.firstWord += c;
      if (p == error.nameOffset && !error.name.empty()) found.nameLine = found.line;
      if (!wholeLineDone && c != '\n' && c != '\r') {
        if (found.wholeLine.size() < kLongestProposedLine) {
          found.wholeLine += c;
        } else {
          found.wholeLineKept = false;
        }
      }
      wholeLineDone = wholeLineDone || (p >= offset && (c == '\n' || c == '\r'));
      if (p < offset) {
        if (c == '\n') {
          startLine(p + 1);
        } else if (c != '\r') {
          found.shown += c;
          // Only the last bytes before the word can be shown.
          if (found.shown.size() > 4 * kContext) {
            found.shown.erase(0, 2 * kContext);
            found.shownStart += 2 * kContext;
          }
        }
      } else if (!lineDone) {
        lineDone = c == '\n' || c == '\r' || p > shownEnd + kLongestCharacter;
        if (!lineDone) found.shown += c;
      }
      if (p >= wordEnd && (found.wordsAfter.size() < wordsWanted || inWord)) {
        if (isWhitespace(c)) {
          inWord = false;
        } else {
          if (!inWord) found.wordsAfter.emplace_back();
          inWord = true;
          if (found.wordsAfter.back().size() <= kLongestWord) found.wordsAfter.back() += c;
        }
      }
      bool wordsDone = found.wordsAfter.size() == wordsWanted && !inWord;
      if (lineDone && wholeLineDone && wordsDone && p >= wordEnd) {
        found.readAll = true;
        return found;
      }
    }
  }
  found.readAll = p >= wordEnd;
  return found;
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The excerpt: the offending line, shortened around the span, and a caret
// line under the span, each with the line number's gutter.
std::string excerpt(const Scan& found, std::int64_t spanStart, std::int64_t spanLength) {
  // An editor shows no byte order mark, so neither does the excerpt. The
  // first line is still whole in `shown` when it starts at 0.
  const std::string_view shown = found.shown;
  std::int64_t lineStart = found.lineStart;
  if (found.shownStart == 0 && shown.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    lineStart = static_cast<std::int64_t>(kByteOrderMark.size());
  }
  std::int64_t from = std::max({lineStart, spanStart - kContext, found.shownStart});
  const std::int64_t to = spanStart + spanLength + kContext;
  const std::int64_t shownEnd = found.shownStart + static_cast<std::int64_t>(shown.size());
  auto at = [&](std::int64_t p) { return static_cast<std::size_t>(p - found.shownStart); };
  // A shortened line starts at a whole character.
  while (from > lineStart && from < spanStart && isContinuationByte(shown[at(from)])) ++from;

  std::string text = from > lineStart ? "..." : "";
  int column = static_cast<int>(text.size());
  int caretColumn = column, caretWidth = 0;
  std::int64_t p = from;
  while (p < to && p < shownEnd) {
    if (p == spanStart) caretColumn = column;
    Shown character = appendShown(shown, at(p), &text);
    column += character.columns;
    if (p >= spanStart && p < spanStart + spanLength) caretWidth += character.columns;
    p += static_cast<std::int64_t>(character.bytes);
  }
  if (p == spanStart) caretColumn = column;
  if (p >= to && p < shownEnd) text += "...";
  std::string caret(static_cast<std::size_t>(caretColumn), ' ');
  caret += '^';
  if (caretWidth > 1) caret.append(static_cast<std::size_t>(caretWidth - 1), '~');

  std::string number = std::to_string(found.line);
  std::string gutter(std::max<std::size_t>(number.size(), 5) - number.size(), ' ');
  return gutter + number + " | " + text + "\n" + gutter + std::string(number.size(), ' ') + " | " +
         caret + "\n";
}

}  // namespace

std::string errorPrefix(std::string_view file, long line) {
  std::string prefix = std::string(kProgramName) + ": ";
  if (file.empty()) return prefix;
  prefix += file;
  if (line > 0) prefix += ":" + std::to_string(line);
  return prefix + ": ";
}

std::string quotedWord(std::string_view text) {
  constexpr std::size_t kLongest = 60;
  std::string shown = "\"";
  std::size_t at = 0;
  while (at < text.size() && at < kLongest) at += appendShown(text, at, &shown).bytes;
  if (at < text.size()) shown += "...";
  return shown + "\"";
}

namespace {

// The report, from the scan of `contest` (null: none); `lineOffset` is added
// to the scan's line numbers, for a scan of a piece of the file.
std::string report(ByteSource* contest, long lineOffset, const ContestError& error,
                   std::string_view fileName) {
  using Kind = ContestError::Kind;
  // Where the caret goes: the offending word, or the name where the name is
  // the cause (see pointsAtName).
  const bool atName = pointsAtName(error);
  const std::int64_t spanStart = atName ? error.nameOffset : error.offset;
  const std::string_view spanWord = atName ? error.name : error.word;
  // A missing word is shown as one column just past the last word.
  const std::int64_t spanLength =
      spanWord.empty()
          ? 1
          : std::min<std::int64_t>(static_cast<std::int64_t>(spanWord.size()), kLongestShownWord);
  Scan found;
  const bool located = error.kind != Kind::kCannotRead && error.kind != Kind::kSavedAsUtf16;
  if (contest != nullptr && located) {
    std::size_t wordsWanted = error.kind == Kind::kScoreNotNumber ? 5 : 0;
    found = scan(*contest, error, spanStart, spanStart + spanLength + kContext, wordsWanted);
    found.line += lineOffset;
    if (found.nameLine != 0) found.nameLine += lineOffset;
    if (lineOffset != 0) found.firstWordLine = 0;  // the count is not in the piece
  }
  if (error.kind == Kind::kSavedAsUtf16) found.readAll = true;  // line 1, nothing to show
  std::string message, advice;
  describeMistake(error, found, &message, &advice);
  std::string text = errorPrefix(fileName, found.readAll ? found.line : 0) + message + "\n";
  if (found.readAll && located && error.kind != Kind::kEmpty) {
    text += excerpt(found, spanStart, spanLength);
  }
  if (!advice.empty()) text += "hint: " + advice + "\n";
  return text;
}

}  // namespace

std::string describeContestError(ByteSource* contest, const ContestError& error,
                                 std::string_view fileName) {
  return report(contest, 0, error, fileName);
}

std::string describeContestErrorInLines(std::string_view lines, long lineNumber,
                                        const ContestError& error, std::string_view fileName) {
  StringSource piece(lines);
  return report(&piece, lineNumber - 1, error, fileName);
}
