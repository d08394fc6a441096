#include "contest_hint.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "contest_format.h"
#include "csv_hint.h"
#include "shown_text.h"

namespace {

// What the record holds around a mistake, as the hints need it.
struct MistakeContext {
  bool readAll = false;                 // false if the line is not known
  long line = 1;                        // of the word the report points at
  std::vector<std::string> wordsAfter;  // up to a line's scores after the offending one
  // That line whole, without its end (nor a byte order mark at the start
  // of the file), unless it is longer than
  // kLongestProposedLine or runs past the bytes kept (then `wholeLineKept`
  // is false).
  std::string wholeLine;
  bool wholeLineKept = true;
  long firstWordLine = 0;  // the line of the file's first word, the count
  std::string firstWord;   // that word
  long nameLine = 0;       // the line of the contestant's name, if any
};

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

// The words of `line`, split at whitespace.
std::vector<std::string> wordsOf(std::string_view line) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < line.size();) {
    while (at < line.size() && isWhitespace(line[at])) ++at;
    std::size_t end = at;
    while (end < line.size() && !isWhitespace(line[end])) ++end;
    if (end > at) words.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

const char kCountAdvice[] =
    "the file must start with the number of contestants as a whole number, such as 3";

// The file ends where the next contestant's name should be: a count that
// covers every contestant written, or the records to add.
std::string missingAdvice(const ContestMistake& error) {
  const std::int32_t missing = error.numContestants - error.contestant;
  if (error.contestant == 0) {
    return "the first number says " + count(error.numContestants, "contestant") +
           " but the file holds none: add the contestants, a name and " + kScoresInWords +
           " scores each";
  }
  return "the first number says " + count(error.numContestants, "contestant") +
         " but the file holds " + std::to_string(error.contestant) + ": write the count as " +
         std::to_string(error.contestant) + ", or add the " + count(missing, "missing record");
}

// The file ends in the last contestant's scores: that contestant is written,
// so the count stays, and the scores are what to add.
std::string shortAdvice(const ContestMistake& error) {
  const int scores = error.scoreNumber - 1;
  return std::string("each contestant needs ") + kScoresInWords + " scores, and " +
         quotedWord(error.name) + " has " +
         (scores == 0 ? std::string("none") : "only " + std::to_string(scores)) +
         ": add the missing " + (scores == 4 ? "one" : "ones");
}

// The fields of `text` taken loosely, split at commas, semicolons, quotes
// and whitespace alike: how many there are, and whether one is a number.
// Advice that holds for any word with a mistake in it, where the cause is
// clear; empty otherwise. `countLine`: the word is the count.
std::string wordAdvice(const std::string& word, const std::string& name,
                       const MistakeContext& found, bool countLine) {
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
    if (looksLikeCsv(*text)) {
      return csvAdvice(found.readAll && found.wholeLineKept, found.wholeLine, found.line,
                       countLine);
    }
  }
  return "";
}

// True if a number stands where a name should, with no score after it: the
// contestant before has a score too many.
bool nameIsASixthScore(const ContestMistake& error) {
  return error.kind == ContestMistake::Kind::kScoreNotNumber && error.scoreNumber == 1 &&
         error.contestant > 0 && isDecimalNumber(error.name);
}

// True if `words` are column titles, such as "Name Judge1 ..." or "Name
// Judge 1 Judge 2 ...": the first no number, two more with letters and no
// number, and any numbers among them the judges' 1, 2, 3... in order.
bool areColumnTitles(const std::vector<std::string>& words) {
  if (words.size() < 3 || isDecimalNumber(words[0])) return false;
  int titles = 0, judge = 0;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (isDecimalNumber(words[i])) {
      if (words[i] != std::to_string(++judge)) return false;
    } else if (std::any_of(words[i].begin(), words[i].end(),
                           [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
      ++titles;
    }
  }
  return titles >= 2;
}

// True if the first line looks like a spreadsheet's header row: three
// fields or more, none of them a number.
bool looksLikeHeader(const MistakeContext& found) {
  if (!found.readAll || !found.wholeLineKept || found.line != found.firstWordLine) return false;
  const LooseFields fields = looseFields(found.wholeLine);
  return fields.count >= 3 && !fields.anyNumber;
}

// True if `words` are a contestant's: a name and its numbers.
bool areContestants(const std::vector<std::string>& words) {
  return words.size() == kScoresPerContestant + 1 && !isDecimalNumber(words[0]) &&
         std::all_of(words.begin() + 1, words.end(), isDecimalNumber);
}

// Advice for a first word that is no count, from what its line and the
// lines after it hold: the count missing before the contestants, column
// titles or a heading in its place or before it; "" where it is not clear.
std::string countLineAdvice(const ContestMistake& error, const MistakeContext& found) {
  if (!found.readAll || !found.wholeLineKept || found.line != found.firstWordLine) return "";
  const std::vector<std::string> words = wordsOf(found.wholeLine);
  if (words.empty() || isDecimalNumber(words[0])) return "";  // a count, not whole
  const ContestantLines& after = error.linesAfter;
  const std::string where = "line " + std::to_string(found.line);
  if (error.countAfter) {
    if (areContestants(words)) return "";
    return where + " comes before the number of contestants on the line after it" +
           (areColumnTitles(words) ? " (it looks like column titles)" : "") + ": delete " + where;
  }
  if (after.otherWords) return "";
  if (areContestants(words)) {
    return "the number of contestants is missing: write " +
           quotedLine(std::to_string(static_cast<std::int64_t>(after.count) + 1)) +
           " as a line of its own before " + where;
  }
  if (after.count == 0) return "";
  return where + " holds " +
         (areColumnTitles(words) ? "column titles" : "no number of contestants") + ", and " +
         count(after.count, "contestant") + (after.count == 1 ? " follows" : " follow") +
         ": write " + where + " as " + quotedLine(std::to_string(after.count));
}

// True if the first word, taken for UTF-16, is UTF-32: its byte order mark,
// or three zero bytes in a row.
bool isUtf32(std::string_view word) {
  using namespace std::string_view_literals;
  return word.substr(0, 4) == "\xFF\xFE\0\0"sv || word.substr(0, 4) == "\0\0\xFE\xFF"sv ||
         word.find("\0\0\0"sv) != std::string_view::npos;
}

// True if a line's scores follow the offending word: it is surely part of a
// name.
bool scoresAfter(const MistakeContext& found) {
  return found.wordsAfter.size() >= kScoresPerContestant &&
         std::all_of(found.wordsAfter.begin(), found.wordsAfter.begin() + kScoresPerContestant,
                     isDecimalNumber);
}

// True if words after the count on its line were taken for the first
// contestant, as in "3 contestants": the first "score" is no number, and is
// on a later line or, on the count's, not followed by a line's scores (that is
// a contestant, of a name of two words).
bool nameOnCountLine(const ContestMistake& error, const MistakeContext& found) {
  return error.contestant == 0 && error.scoreNumber == 1 && found.readAll && found.nameLine != 0 &&
         found.nameLine == found.firstWordLine &&
         (error.line > found.firstWordLine || !scoresAfter(found));
}

// `word` with its decimal comma written as a point, where that makes it a
// number ("9,5", not "8," or "1,2,3"); else "".
std::string withDecimalPoint(const std::string& word) {
  const std::string::size_type comma = word.find(',');
  if (comma == std::string::npos || comma + 1 >= word.size() ||
      !std::isdigit(static_cast<unsigned char>(word[comma + 1])) ||
      word.find_first_of(",;", comma + 1) != std::string::npos) {
    return "";
  }
  std::string withPoint = word;
  withPoint[comma] = '.';
  return isDecimalNumber(withPoint) ? withPoint : "";
}

// Where the line of the contestant with the mistake, which starts with its
// name, holds more than one mistake of the kinds that are sure to mend (a
// name of several words, decimal commas): the advice to write the line
// whole in the form that mends them all, where it then holds a name and
// its numbers and nothing else; else "".
std::string mendedLineAdvice(const ContestMistake& error, const MistakeContext& found) {
  if (!found.readAll || !found.wholeLineKept || error.nameLine != error.line ||
      found.line != error.line) {
    return "";
  }
  const std::vector<std::string> words = wordsOf(found.wholeLine);
  if (words.size() <= kScoresPerContestant || words[0] != error.name) return "";
  const std::size_t nameWords = words.size() - kScoresPerContestant;
  std::string line = words[0];
  for (std::size_t i = 1; i < nameWords; ++i) {
    if (!isPlainWord(words[i])) return "";
    line += "_" + words[i];
  }
  std::size_t commas = 0;
  for (std::size_t i = nameWords; i < words.size(); ++i) {
    std::string score = words[i];
    if (!isDecimalNumber(score)) {
      score = withDecimalPoint(score);
      if (score.empty()) return "";
      ++commas;
    }
    line += " " + score;
  }
  if (nameWords - 1 + commas < 2) return "";  // the word's own hint says it
  std::string name = words[0];
  for (std::size_t i = 1; i < nameWords; ++i) name += " " + words[i];
  // A line that could not be typed in as shown: the edit in words.
  const std::string where = "line " + std::to_string(found.line);
  const std::string write =
      showsAsWritten(line)
          ? "write " + where + " as " + quotedLine(line)
          : "on " + where + ", " +
                (nameWords > 1 ? std::string("join the name's words with \"_\"") : "") +
                (nameWords > 1 && commas > 0 ? " and " : "") +
                (commas > 0 ? "write each decimal comma as a point" : "");
  if (nameWords == 1) return "the decimal mark is a point: " + write;
  return std::string("a name is one word") + (commas > 0 ? " and the decimal mark a point" : "") +
         ": if " + quotedWord(name) + " is one name, " + write;
}

// Advice for a score that is not a number, where the cause is clear.
std::string scoreAdvice(const ContestMistake& error, const MistakeContext& found) {
  const std::vector<std::string>& wordsAfter = found.wordsAfter;
  std::string mended = mendedLineAdvice(error, found);
  if (!mended.empty()) return mended;
  // Column titles after the count, taken for the first contestant.
  if (error.contestant == 0 && error.nameLine > error.countLine && error.nameLine == error.line &&
      found.readAll && found.wholeLineKept) {
    const std::vector<std::string> words = wordsOf(found.wholeLine);
    if (!words.empty() && words[0] == error.name && areColumnTitles(words)) {
      return "line " + std::to_string(found.line) +
             " looks like column titles, not a contestant: delete it";
    }
  }
  const std::string withPoint = withDecimalPoint(error.word);
  if (!withPoint.empty()) return "write the decimal mark as a point: " + withPoint;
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
  // A line's scores after the word make it surely a name.
  if (!isPlainWord(error.word) || wordsAfter.size() < 5 ||
      !std::all_of(wordsAfter.begin(), wordsAfter.end(), isDecimalNumber)) {
    return "";
  }
  if (error.scoreNumber == 1) {
    const std::string joined = error.name + "_" + error.word;
    return "a name is one word: if " + quotedWord(error.name + " " + error.word) +
           " is one name, write it without the space, as " +
           (showsAsWritten(joined) ? quotedWord(joined) : "one word joined by \"_\"");
  }
  return std::string("each contestant needs ") + kScoresInWords + " scores, and " +
         quotedWord(error.name) + " has only " + std::to_string(error.scoreNumber - 1) +
         " before " + quotedWord(error.word);
}

std::string scoreInQuestion(const ContestMistake& error) {
  return "contestant " + std::to_string(error.contestant + 1) + " (" + quotedWord(error.name) +
         "): score " + std::to_string(error.scoreNumber) + " of " +
         std::to_string(kScoresPerContestant);
}

MistakeContext contextOf(const ContestMistake& error);

}  // namespace

namespace {

MistakeContext contextOf(const ContestMistake& error) {
  MistakeContext found;
  const MistakePoint point = pointOf(error);
  found.line = point.line;
  found.readAll = point.lineHeld;
  if (found.readAll) {
    found.wholeLine = std::string(point.lineText);
    found.wholeLineKept = point.whole && found.wholeLine.size() <= kLongestProposedLine;
  }
  found.wordsAfter = wordsAfter(error, kScoresPerContestant);
  found.firstWordLine = error.countLine;
  found.firstWord = error.countWord;
  found.nameLine = error.nameLine;
  return found;
}

}  // namespace

MistakePoint pointOf(const ContestMistake& mistake) {
  MistakePoint point;
  point.atName = pointsAtName(mistake);
  point.offset = point.atName ? mistake.nameOffset : mistake.offset;
  point.word = point.atName ? mistake.name : mistake.word;
  point.line = point.atName ? mistake.nameLine : mistake.line;
  point.lineHeld = point.line > 0 && point.offset >= mistake.bytesStart;
  if (!point.lineHeld) return point;
  point.lineText = lineAround(mistake, point.offset, &point.lineStart, &point.whole);
  if (point.lineStart == 0 && point.lineText.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    point.lineText.remove_prefix(kByteOrderMark.size());
    point.lineStart = static_cast<std::int64_t>(kByteOrderMark.size());
  }
  return point;
}

bool pointsAtName(const ContestMistake& error) {
  using Kind = ContestMistake::Kind;
  if (error.kind != Kind::kScoreNotNumber && error.kind != Kind::kScoreMissing) return false;
  if (holdsNoBreakSpace(error.name) && !holdsNoBreakSpace(error.word)) return true;
  // A CSV row read as a name: its line comes first.
  if (looksLikeCsv(error.name)) return true;
  return nameIsASixthScore(error);
}

// What is wrong, in words an organiser understands, and how to fix it where
// the cause is clear.
void describeMistake(const ContestMistake& error, std::string* message, std::string* advice) {
  using Kind = ContestMistake::Kind;
  const MistakeContext found = contextOf(error);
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
    case Kind::kNotText:
      if (error.word[0] == '{') {
        *message = "the file is a rich-text document (RTF, as WordPad saves it), not plain text";
        *advice =
            "open it in WordPad and save it as plain text: File > Save As > \"Plain text "
            "document\", named corvanta.dat";
      } else {
        *message = std::string("the file is a spreadsheet or document in its own format (") +
                   (error.word[0] == 'P' ? ".xlsx or .ods" : ".xls or .doc") + "), not text";
        *advice =
            "open it in the program that made it and save it as text, with a tab between fields: "
            "in Excel, File > Save As > \"Text (Tab delimited)\"; in LibreOffice, File > Save "
            "As > \"Text CSV\" with {Tab} as the field delimiter; named corvanta.dat";
      }
      break;
    case Kind::kCountNotWhole:
      *message = "the number of contestants must be a whole number, not " + word;
      *advice = wordAdvice(error.word, "", found, true);
      if (advice->empty()) *advice = countLineAdvice(error, found);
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
      if (advice->empty()) *advice = shortAdvice(error);
      break;
    case Kind::kScoreNotNumber:
      *message = scoreInQuestion(error) + " is " + word + ", which is not a number";
      *advice = scoreAdvice(error, found);
      break;
  }
}
