#include "contest_error.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "contest_file.h"
#include "contest_reader.h"
#include "shown_text.h"

namespace {

// How much of a long line is shown on each side of the offending word, and
// how much of a long word.
constexpr std::int64_t kContext = 40;
constexpr std::int64_t kLongestShownWord = 40;
// Bytes read past the excerpt, so that its last character is whole.
constexpr std::int64_t kLongestCharacter = 4;

// What the report's own pass over the file finds out.
struct Scan {
  bool readAll = false;  // false if the file could not be read again
  long line = 1;
  std::int64_t lineStart = 0;
  // Bytes of the offending line, from `shownStart` to just past the excerpt.
  std::int64_t shownStart = 0;
  std::string shown;
  std::vector<std::string> wordsAfter;  // up to five words after the offending one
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
  bool inWord = false, lineDone = false, afterCarriageReturn = false;
  std::int64_t p = 0;
  std::string err;
  auto startLine = [&found](std::int64_t start) {
    ++found.line;
    found.lineStart = found.shownStart = start;
    found.shown.clear();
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
        if (ContestReader::isSpace(c)) {
          inWord = false;
        } else {
          if (!inWord) found.wordsAfter.emplace_back();
          inWord = true;
          if (found.wordsAfter.back().size() <= kLongestWord) found.wordsAfter.back() += c;
        }
      }
      bool wordsDone = found.wordsAfter.size() == wordsWanted && !inWord;
      if (lineDone && wordsDone && p >= wordEnd) {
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

// "1 contestant", "3 contestants".
std::string count(std::int64_t n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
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
  return "the first number says " + count(error.numContestants, "contestant") + " but only " +
         std::to_string(error.contestant) + (error.contestant == 1 ? " is" : " are") +
         " complete: correct the count or add the missing records";
}

// The word with its commas or semicolons as spaces, if it looks like a row of
// a spreadsheet's CSV export: fields with no space between them.
bool looksLikeCsv(const std::string& word, std::string* asWords) {
  if (word.find_first_of(",;") == std::string::npos) return false;
  std::string fields = word;
  std::replace(fields.begin(), fields.end(), ',', ' ');
  std::replace(fields.begin(), fields.end(), ';', ' ');
  bool hasNumber = false;
  for (std::size_t start = 0; start <= fields.size();) {
    std::size_t end = std::min(fields.find(' ', start), fields.size());
    if (isDecimalNumber(std::string_view(fields).substr(start, end - start))) hasNumber = true;
    start = end + 1;
  }
  *asWords = fields;
  return hasNumber;
}

// Advice that holds for any word with a mistake in it, where the cause is
// clear; empty otherwise.
std::string wordAdvice(const std::string& word, const std::string& name) {
  if (holdsByteOrderMark(word)) {
    return "the word holds a byte order mark (U+FEFF, shown as \\xef\\xbb\\xbf), an invisible "
           "mark that some editors write at the start of a file: delete it";
  }
  for (const std::string* text : {&name, &word}) {
    if (holdsNoBreakSpace(*text)) {
      return quotedWord(*text) +
             " holds a no-break space, which a word processor writes and which does not "
             "separate words: replace it with an ordinary space";
    }
  }
  std::string asWords;
  for (const std::string* text : {&name, &word}) {
    if (looksLikeCsv(*text, &asWords)) {
      return "fields are separated by spaces, not by commas or semicolons as in a "
             "spreadsheet's CSV export: write " +
             quotedWord(asWords);
    }
  }
  return "";
}

// True if a number stands where a name should, with no score after it: the
// contestant before has a score too many.
bool nameIsASixthScore(const ContestError& error) {
  return error.kind == ContestError::Kind::kScoreNotNumber && error.scoreNumber == 1 &&
         error.contestant > 0 && isDecimalNumber(error.name);
}

// Advice for a score that is not a number, where the cause is clear.
std::string scoreAdvice(const ContestError& error, const std::vector<std::string>& wordsAfter) {
  std::string::size_type comma = error.word.find(',');
  if (comma != std::string::npos &&
      error.word.find_first_of(",;", comma + 1) == std::string::npos) {
    std::string withPoint = error.word;
    withPoint[comma] = '.';
    if (isDecimalNumber(withPoint)) return "write the decimal mark as a point: " + withPoint;
  }
  std::string advice = wordAdvice(error.word, error.name);
  if (!advice.empty()) return advice;
  if (nameIsASixthScore(error)) {
    return "the contestant before may have six scores: " + quotedWord(error.name) +
           ", taken as the next contestant's name, is a number";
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

// True if the mistake lies in the name before the scores: a number taken for
// a name (the contestant before has six scores), or a name that holds a
// no-break space and so swallowed a score.
bool pointsAtName(const ContestError& error) {
  using Kind = ContestError::Kind;
  if (error.kind != Kind::kScoreNotNumber && error.kind != Kind::kScoreMissing) return false;
  if (holdsNoBreakSpace(error.name) && !holdsNoBreakSpace(error.word)) return true;
  return nameIsASixthScore(error);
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
    case Kind::kSavedAsUtf16:
      *message = "the file is saved as UTF-16 (\"Unicode\"), which this program does not read";
      *advice = "save it as UTF-8 (or ANSI) instead: in Notepad, File > Save As, then Encoding";
      break;
    case Kind::kCountNotWhole:
      *message = "the number of contestants must be a whole number, not " + word;
      *advice = wordAdvice(error.word, "");
      if (advice->empty()) *advice = kCountAdvice;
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
                 count(error.numContestants, "contestant") + " it announces";
      *advice = missingAdvice(error);
      break;
    case Kind::kScoreMissing:
      *message = "the file ends at " + scoreInQuestion(error);
      *advice = wordAdvice("", error.name);
      if (advice->empty()) *advice = missingAdvice(error);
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
  std::size_t at = 0;
  while (at < text.size() && at < kLongest) at += appendShown(text, at, &shown).bytes;
  if (at < text.size()) shown += "...";
  return shown + "\"";
}

std::string describeContestError(ByteSource* contest, const ContestError& error,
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
  }
  if (error.kind == Kind::kSavedAsUtf16) found.readAll = true;  // line 1, nothing to show
  std::string message, advice;
  describe(error, found, &message, &advice);
  std::string report = errorPrefix(fileName, found.readAll ? found.line : 0) + message + "\n";
  if (found.readAll && located && error.kind != Kind::kEmpty) {
    report += excerpt(found, spanStart, spanLength);
  }
  if (!advice.empty()) report += "hint: " + advice + "\n";
  return report;
}
