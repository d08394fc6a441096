#include "contest_error.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "contest_file.h"
#include "contest_reader.h"

namespace {

// How much of a long line is shown on each side of the offending word, and
// how much of a long word.
constexpr std::int64_t kContext = 40;
constexpr std::int64_t kLongestShownWord = 40;

// What the report's own pass over the file finds out.
struct Scan {
  bool readAll = false;  // false if the file could not be read again
  long line = 1;
  std::int64_t lineStart = 0;
  bool startsWithByteOrderMark = false;
  // Bytes of the offending line, from `shownStart` to just past the excerpt.
  std::int64_t shownStart = 0;
  std::string shown;
  std::vector<std::string> wordsAfter;  // up to five words after the offending one
};

// Reads `contest` once, up to what the report needs: the line of `offset`, the
// bytes around it, and `wordsWanted` words after the word at `offset`.
Scan scan(ByteSource& contest, std::int64_t offset, std::int64_t wordEnd, std::int64_t shownEnd,
          std::size_t wordsWanted) {
  Scan found;
  std::vector<char> block(1 << 14);
  bool inWord = false, lineDone = false;
  std::int64_t p = 0;
  std::string err;
  for (;;) {
    std::size_t got = 0;
    if (!contest.read(block.data(), block.size(), &got, &err)) return found;
    if (got == 0) break;
    for (std::size_t i = 0; i < got; ++i, ++p) {
      char c = block[i];
      if (p < 3) {
        found.startsWithByteOrderMark = (p == 0 || found.startsWithByteOrderMark) &&
                                        c == kByteOrderMark[static_cast<std::size_t>(p)];
      }
      if (p < offset) {
        if (c == '\n') {
          ++found.line;
          found.lineStart = found.shownStart = p + 1;
          found.shown.clear();
        } else {
          found.shown += c;
          // Only the last bytes before the word can be shown.
          if (found.shown.size() > 4 * kContext) {
            found.shown.erase(0, 2 * kContext);
            found.shownStart += 2 * kContext;
          }
        }
      } else if (!lineDone) {
        lineDone = c == '\n' || p > shownEnd;
        if (!lineDone) found.shown += c;
      }
      if (p >= wordEnd && (found.wordsAfter.size() < wordsWanted || inWord)) {
        if (ContestReader::isSpace(c)) {
          inWord = false;
        } else {
          if (!inWord) found.wordsAfter.emplace_back();
          inWord = true;
          if (found.wordsAfter.back().size() <= kLongestWord) found.wordsAfter.back() += c;
        }
      }
      bool wordsDone = found.wordsAfter.size() == wordsWanted && !inWord;
      if (lineDone && wordsDone) {
        found.readAll = true;
        return found;
      }
    }
  }
  found.readAll = true;
  return found;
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

// The excerpt: the offending line, shortened around the span, and a caret
// line under the span, each with the line number's gutter.
std::string excerpt(const Scan& found, std::int64_t spanStart, std::int64_t spanLength) {
  // An editor shows no byte order mark, so neither does the excerpt.
  std::int64_t lineStart = found.lineStart;
  if (lineStart == 0 && found.startsWithByteOrderMark) lineStart = 3;
  spanLength = std::min(spanLength, kLongestShownWord);
  std::int64_t from = std::max({lineStart, spanStart - kContext, found.shownStart});
  std::int64_t to = spanStart + spanLength + kContext;
  const std::int64_t shownEnd = found.shownStart + static_cast<std::int64_t>(found.shown.size());
  auto byteAt = [&](std::int64_t p) {  // -1 past the end of the line
    return p < shownEnd ? static_cast<unsigned char>(found.shown[p - found.shownStart]) : -1;
  };

  std::string text = from > lineStart ? "..." : "";
  int column = static_cast<int>(text.size());
  int caretColumn = column, caretWidth = 0;
  std::int64_t p = from;
  for (; p < to; ++p) {
    int c = byteAt(p);
    if (c < 0) break;
    // A Windows line end shows as an ordinary one.
    if (c == '\r' && byteAt(p + 1) < 0) break;
    if (p == spanStart) caretColumn = column;
    int width = appendShown(text, static_cast<unsigned char>(c));
    column += width;
    if (p >= spanStart && p < spanStart + spanLength) caretWidth += width;
  }
  if (p == spanStart) caretColumn = column;
  if (p == to && byteAt(p) >= 0) text += "...";
  std::string caret(static_cast<std::size_t>(caretColumn), ' ');
  caret += '^';
  if (caretWidth > 1) caret.append(static_cast<std::size_t>(caretWidth - 1), '~');

  std::string number = std::to_string(found.line);
  std::string gutter(std::max<std::size_t>(number.size(), 5) - number.size(), ' ');
  return gutter + number + " | " + text + "\n" + gutter + std::string(number.size(), ' ') + " | " +
         caret + "\n";
}

// True if a word holds no digit at all and is no spelling of "nan" or "inf",
// so it was not meant as a number.
bool isPlainWord(const std::string& word) {
  std::string lower = word;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "nan" || lower == "inf" || lower == "infinity") return false;
  return word.find_first_of("0123456789") == std::string::npos;
}

const char kCountAdvice[] =
    "the file must start with the number of contestants as a whole number, such as 3";

std::string missingAdvice(const ContestError& error) {
  return "the first number says " + std::to_string(error.numContestants) +
         " contestants but only " + std::to_string(error.contestant) +
         " are complete: correct the count or add the missing records";
}

// Advice for a score that is not a number, where the cause is clear.
std::string scoreAdvice(const ContestError& error, const std::vector<std::string>& wordsAfter) {
  std::string::size_type comma = error.word.find(',');
  if (comma != std::string::npos) {
    std::string withPoint = error.word;
    withPoint[comma] = '.';
    if (isDecimalNumber(withPoint)) return "write the decimal mark as a point: " + withPoint;
  }
  // Five numbers after the word make it surely a name.
  if (!isPlainWord(error.word) || wordsAfter.size() < 5 ||
      !std::all_of(wordsAfter.begin(), wordsAfter.end(), isDecimalNumber)) {
    return "";
  }
  if (error.scoreNumber == 1) {
    return "a name is one word: if " + quotedWord(error.name + " " + error.word) +
           " is one name, write it without the space, as " +
           quotedWord(error.name + "_" + error.word);
  }
  return "each contestant needs five scores, and " + quotedWord(error.name) + " has only " +
         std::to_string(error.scoreNumber - 1) + " before " + quotedWord(error.word);
}

std::string scoreInQuestion(const ContestError& error) {
  return "contestant " + std::to_string(error.contestant + 1) + " (" + quotedWord(error.name) +
         "): score " + std::to_string(error.scoreNumber) + " of 5";
}

// What is wrong, in words an organiser understands, and how to fix it where
// the cause is clear.
void describe(const ContestError& error, const Scan& found, std::string* message,
              std::string* advice) {
  using Kind = ContestError::Kind;
  const std::string word = quotedWord(error.word);
  switch (error.kind) {
    case Kind::kCannotRead:
      *message = error.detail;
      break;
    case Kind::kEmpty:
      *message = "the file is empty";
      *advice = kCountAdvice;
      break;
    case Kind::kCountNotWhole:
      *message = "the number of contestants must be a whole number, not " + word;
      *advice = kCountAdvice;
      break;
    case Kind::kCountNegative:
      *message = "the number of contestants cannot be negative, as in " + word;
      *advice = kCountAdvice;
      break;
    case Kind::kCountTooLarge:
      *message = "the number of contestants " + word + " is too large (at most 2147483647)";
      break;
    case Kind::kWordTooLong:
      *message = "the word " + word + " is longer than " + std::to_string(kLongestWord) +
                 " bytes, the most a name or a score may have";
      break;
    case Kind::kNameMissing:
      *message = "the file ends after " + std::to_string(error.contestant) + " of the " +
                 std::to_string(error.numContestants) + " contestants it announces";
      *advice = missingAdvice(error);
      break;
    case Kind::kScoreMissing:
      *message = "the file ends at " + scoreInQuestion(error);
      *advice = missingAdvice(error);
      break;
    case Kind::kScoreNotNumber:
      *message = scoreInQuestion(error) + " is " + word + ", which is not a number";
      *advice = scoreAdvice(error, found.wordsAfter);
      break;
  }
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
  for (char c : text.substr(0, kLongest)) appendShown(shown, static_cast<unsigned char>(c));
  if (text.size() > kLongest) shown += "...";
  return shown + "\"";
}

std::string describeContestError(ByteSource* contest, const ContestError& error,
                                 std::string_view fileName) {
  using Kind = ContestError::Kind;
  // A missing word is shown as one column just past the last word.
  const bool missing = error.word.empty();
  const std::int64_t spanLength =
      missing
          ? 1
          : std::min<std::int64_t>(static_cast<std::int64_t>(error.word.size()), kLongestShownWord);
  Scan found;
  if (contest != nullptr && error.kind != Kind::kCannotRead) {
    std::size_t wordsWanted = error.kind == Kind::kScoreNotNumber ? 5 : 0;
    found =
        scan(*contest, error.offset, error.offset + static_cast<std::int64_t>(error.word.size()),
             error.offset + spanLength + kContext, wordsWanted);
  }
  std::string message, advice;
  describe(error, found, &message, &advice);
  std::string report = errorPrefix(fileName, found.readAll ? found.line : 0) + message + "\n";
  if (found.readAll && error.kind != Kind::kEmpty) {
    report += excerpt(found, error.offset, spanLength);
  }
  if (!advice.empty()) report += "hint: " + advice + "\n";
  return report;
}
