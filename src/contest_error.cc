#include "contest_error.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "contest_file.h"
#include "contest_format.h"
#include "shown_text.h"

namespace {

// How much of a long line is shown on each side of the offending word, and
// how much of a long word.
constexpr std::int64_t kContext = 40;
constexpr std::int64_t kLongestShownWord = 40;
// Bytes read past the excerpt, so that its last character is whole.
constexpr std::int64_t kLongestCharacter = 4;
// The longest line that a hint proposes to write in another form.
constexpr std::size_t kLongestProposedLine = 512;

// What the report's own pass over the file finds out.
struct Scan {
  bool readAll = false;  // false if the file could not be read again
  long line = 1;
  std::int64_t lineStart = 0;
  // Bytes of the offending line, from `shownStart` to just past the excerpt.
  std::int64_t shownStart = 0;
  std::string shown;
  std::vector<std::string> wordsAfter;  // up to five words after the offending one
  // The offending line whole, without its end, unless it is longer than
  // kLongestProposedLine (then `wholeLineKept` is false).
  std::string wholeLine;
  bool wholeLineKept = true;
  long firstWordLine = 0;  // the line of the file's first word, the count
  std::string firstWord;   // that word
  long nameLine = 0;       // the line of the contestant's name, if any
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

// True if `word` looks like part of a row of a spreadsheet's CSV export:
// fields with commas or semicolons between them, one of them a number.
bool looksLikeCsv(const std::string& word) {
  if (word.find_first_of(",;") == std::string::npos) return false;
  std::string fields = word;
  for (char& c : fields) {
    if (c == ',' || c == ';' || c == '"') c = ' ';
  }
  for (std::size_t start = 0; start <= fields.size();) {
    std::size_t end = std::min(fields.find(' ', start), fields.size());
    if (isDecimalNumber(std::string_view(fields).substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

// A line of a CSV export, split into its fields.
struct CsvRow {
  std::vector<std::string> fields;  // without quotes and the blanks around them
  std::vector<bool> quoted;
  char separator = ',';
};

// Splits `line` on its separator (a semicolon where there is one outside
// double quotes, as spreadsheets with a decimal comma write, else a comma),
// with quoted fields as spreadsheets write them ("9,5", "Mary Ann", "" for a
// quote); trailing empty fields (a row shorter than the sheet) are dropped.
CsvRow splitCsv(std::string_view line) {
  CsvRow row;
  bool inQuotes = false;
  for (char c : line) {
    if (c == '"') inQuotes = !inQuotes;
    if (c == ';' && !inQuotes) row.separator = ';';
  }
  std::string field;
  bool quoted = false;
  inQuotes = false;
  auto finish = [&] {
    const std::size_t first = field.find_first_not_of(" \t");
    const std::size_t last = field.find_last_not_of(" \t");
    row.fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
    row.quoted.push_back(quoted);
    field.clear();
    quoted = false;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"' && inQuotes && i + 1 < line.size() && line[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (c == '"') {
      inQuotes = !inQuotes;
      quoted = true;
    } else if (c == row.separator && !inQuotes) {
      finish();
    } else {
      field += c;
    }
  }
  finish();
  while (!row.fields.empty() && row.fields.back().empty() && !row.quoted.back()) {
    row.fields.pop_back();
    row.quoted.pop_back();
  }
  return row;
}

// `text` whole in double quotes, shown safely: a line to write, which is
// never cut short.
std::string quotedLine(std::string_view text) { return "\"" + shownText(text) + "\""; }

const char kCsvAdvice[] =
    "fields are separated by spaces, not by commas or semicolons as in a spreadsheet's CSV export";

// Advice for the offending line that looks like a CSV export: the line as
// this program reads it, where what it means is certain, else what is wrong.
std::string csvAdvice(const Scan& found, bool countLine) {
  if (!found.readAll || !found.wholeLineKept) {
    return std::string(kCsvAdvice) + ": write each line as a name and five scores";
  }
  std::string_view line = found.wholeLine;
  if (found.lineStart == 0 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    line.remove_prefix(kByteOrderMark.size());
  }
  const CsvRow row = splitCsv(line);
  const std::string where = "line " + std::to_string(found.line);
  if (countLine) {
    if (row.fields.size() == 1 && !row.fields[0].empty() &&
        row.fields[0].find_first_not_of("0123456789") == std::string::npos) {
      return std::string(kCsvAdvice) + ": write " + where + " as " + quotedLine(row.fields[0]);
    }
    return std::string(kCsvAdvice) + ", and " + where +
           " must hold the number of contestants alone, such as 3";
  }
  const bool emptyField = std::any_of(row.fields.begin(), row.fields.end(),
                                      [](const std::string& f) { return f.empty(); });
  if (emptyField || row.fields.size() != 6) {
    return std::string(kCsvAdvice) + "; " + where + " has " +
           (emptyField ? std::string("an empty field")
                       : std::to_string(row.fields.size()) + " fields") +
           ", so which are the name and the five scores cannot be told: write it as a name and "
           "five scores, separated by spaces";
  }
  std::string proposed = row.fields[0];
  for (char& c : proposed) {
    if (isWhitespace(c)) c = '_';  // a name is one word
  }
  for (std::size_t i = 1; i < row.fields.size(); ++i) {
    std::string score = row.fields[i];
    // A decimal comma, where the comma cannot be the separator.
    const std::size_t comma = score.find(',');
    if ((row.separator == ';' || row.quoted[i]) && comma != std::string::npos &&
        score.find(',', comma + 1) == std::string::npos) {
      score[comma] = '.';
    }
    if (!isDecimalNumber(score)) {
      return std::string(kCsvAdvice) + "; in " + where + ", " + quotedWord(row.fields[i]) +
             " is no score: write it as a name and five scores, separated by spaces";
    }
    proposed += " " + score;
  }
  return std::string(kCsvAdvice) + ": write " + where + " as " + quotedLine(proposed);
}

// Advice that holds for any word with a mistake in it, where the cause is
// clear; empty otherwise. `countLine`: the word is the count.
std::string wordAdvice(const std::string& word, const std::string& name, const Scan& found,
                       bool countLine) {
  if (holdsByteOrderMark(word)) {
    return "the word holds a byte order mark (U+FEFF, shown as \\xef\\xbb\\xbf), an invisible "
           "mark that some editors write at the start of a file: delete it";
  }
  for (const std::string* text : {&name, &word}) {
    if (const char* space = noBreakSpaceIn(*text)) {
      return quotedWord(*text) + " holds " + space +
             ", which does not separate words: replace it with an ordinary space";
    }
  }
  for (const std::string* text : {&name, &word}) {
    if (looksLikeCsv(*text)) return csvAdvice(found, countLine);
  }
  return "";
}

// True if a number stands where a name should, with no score after it: the
// contestant before has a score too many.
bool nameIsASixthScore(const ContestError& error) {
  return error.kind == ContestError::Kind::kScoreNotNumber && error.scoreNumber == 1 &&
         error.contestant > 0 && isDecimalNumber(error.name);
}

// True if the first line looks like a spreadsheet's header row: three
// fields or more, none of them a number.
bool looksLikeHeader(const Scan& found) {
  if (!found.readAll || !found.wholeLineKept || found.line != found.firstWordLine) return false;
  std::string line = found.wholeLine;
  for (char& c : line) {
    if (c == ',' || c == ';' || c == '"' || isWhitespace(c)) c = ' ';
  }
  int fields = 0;
  for (std::size_t start = line.find_first_not_of(' '); start != std::string::npos;) {
    const std::size_t end = std::min(line.find(' ', start), line.size());
    if (isDecimalNumber(std::string_view(line).substr(start, end - start))) return false;
    ++fields;
    start = line.find_first_not_of(' ', end);
  }
  return fields >= 3;
}

// True if the first word, taken for UTF-16, is UTF-32: its byte order mark,
// or three zero bytes in a row.
bool isUtf32(std::string_view word) {
  using namespace std::string_view_literals;
  return word.substr(0, 4) == "\xFF\xFE\0\0"sv || word.substr(0, 4) == "\0\0\xFE\xFF"sv ||
         word.find("\0\0\0"sv) != std::string_view::npos;
}

// True if the name stands on the line of the count: words after the count,
// as in "3 contestants".
bool nameOnCountLine(const ContestError& error, const Scan& found) {
  return error.contestant == 0 && found.readAll && found.nameLine != 0 &&
         found.nameLine == found.firstWordLine;
}

// Advice for a score that is not a number, where the cause is clear.
std::string scoreAdvice(const ContestError& error, const Scan& found) {
  const std::vector<std::string>& wordsAfter = found.wordsAfter;
  // A decimal comma: one comma with a digit after it ("8,5", not "8,").
  std::string::size_type comma = error.word.find(',');
  if (comma != std::string::npos && comma + 1 < error.word.size() &&
      std::isdigit(static_cast<unsigned char>(error.word[comma + 1])) &&
      error.word.find_first_of(",;", comma + 1) == std::string::npos) {
    std::string withPoint = error.word;
    withPoint[comma] = '.';
    if (isDecimalNumber(withPoint)) return "write the decimal mark as a point: " + withPoint;
  }
  std::string advice = wordAdvice(error.word, error.name, found, false);
  if (!advice.empty()) return advice;
  if (nameOnCountLine(error, found)) {
    return "the number of contestants stands alone on its line: write line " +
           std::to_string(found.firstWordLine) + " as " + quotedLine(found.firstWord);
  }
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
// a name (the contestant before has six scores), a name that holds a
// no-break space and so swallowed a score, or a CSV row taken for a name.
bool pointsAtName(const ContestError& error) {
  using Kind = ContestError::Kind;
  if (error.kind != Kind::kScoreNotNumber && error.kind != Kind::kScoreMissing) return false;
  if (holdsNoBreakSpace(error.name) && !holdsNoBreakSpace(error.word)) return true;
  // A CSV row read as a name: its line comes first.
  if (looksLikeCsv(error.name)) return true;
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
      *message = std::string("the file is saved as ") +
                 (isUtf32(error.word) ? "UTF-32" : "UTF-16 (\"Unicode\")") +
                 ", which this program does not read";
      *advice = "save it as UTF-8 (or ANSI) instead: in Notepad, File > Save As, then Encoding";
      break;
    case Kind::kCountNotWhole:
      *message = "the number of contestants must be a whole number, not " + word;
      *advice = wordAdvice(error.word, "", found, true);
      if (advice->empty() && looksLikeHeader(found)) {
        *advice =
            "the first line looks like a spreadsheet's header row: replace it with the number of "
            "contestants, such as 3";
      }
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
      *advice = wordAdvice("", error.name, found, false);
      if (advice->empty()) *advice = missingAdvice(error);
      break;
    case Kind::kScoreNotNumber:
      *message = scoreInQuestion(error) + " is " + word + ", which is not a number";
      *advice = scoreAdvice(error, found);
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
  describe(error, found, &message, &advice);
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
