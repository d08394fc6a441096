// The contest file's grammar, in one place for the reader, its accelerators
// and the report alike: what separates words, the byte order mark, the
// longest word, how far past a word the reader may read, what a number is,
// and which numbers are scores.
#ifndef CONTEST_SCORER_CONTEST_FORMAT_H_
#define CONTEST_SCORER_CONTEST_FORMAT_H_

#include <cstddef>
#include <string_view>

#include "scores_per_contestant.h"
#include "short_decimal.h"
#include "text_chars.h"

// A UTF-8 byte order mark, which some editors write at the start of a file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The longest word the reader takes; a longer one is a mistake, so that no
// file (a /dev/zero, a name of megabytes) can make the run grow without bound.
inline constexpr std::size_t kLongestWord = 4096;

// A name this long at most is copied in one load of this many bytes.
inline constexpr std::size_t kShortName = 32;

// The longest name a line scorer (line_scorer.h) takes, copied in two loads
// of kShortName bytes.
inline constexpr std::size_t kBatchName = 2 * kShortName;

// How many bytes after a word the reader hands out can be read (they are not
// the word's), so that a short word is taken in one load: a batch's name's
// copy reads the most. Every reader of a word past its end reads no more
// than this.
inline constexpr std::size_t kReadPastWord = kBatchName;

// A number from 0 to 10 in words, as the reports say it.
constexpr const char* numberInWords(std::size_t n) {
  const char* const words[] = {"zero", "one",   "two",   "three", "four", "five",
                               "six",  "seven", "eight", "nine",  "ten"};
  return words[n];
}
inline constexpr const char* kScoresInWords = numberInWords(kScoresPerContestant);  // "five"

// A score as the run takes it: a number outside 0 to 10 counts as 0.
inline double validScore(double value) { return (value < 0.0 || value > 10.0) ? 0.0 : value; }

// Parses `word` as a whole as [+-]digits[.digits][(e|E)[+-]digits], where the
// digits before or after the point may be missing but not both: what
// formatted extraction accepts as a whole word, without hexadecimal, "inf" or
// "nan". Sets `value` to the correctly rounded double, or to 0 for a number
// beyond a double's range, huge or tiny. Returns false if it is no such number.
bool parseDecimal(std::string_view word, double& value);

// As parseDecimal, faster: the one parser every reading of a number takes,
// a short unsigned number (as nearly every score is) in one load and inline,
// any other out of line (a sign, more digits, an exponent). REQUIRES:
// kReadPastWord bytes past the word can be read.
bool parseOtherDecimal(std::string_view word, double& value);
inline bool parsePaddedDecimal(std::string_view word, double& value) {
  if (__builtin_expect(word.size() - 1 < kShortDecimal, 1) &&
      parseShortUnsigned(word.data(), word.size(), value)) {
    return true;
  }
  return parseOtherDecimal(word, value);
}

// True if parseDecimal accepts `word`.
bool isDecimalNumber(std::string_view word);

// True if `firstWord`, the file's first, starts a spreadsheet or a document
// saved in its own format: a ZIP archive (.xlsx, .ods), an OLE compound file
// (.xls, .doc), rich text (.rtf).
bool startsOwnFormat(std::string_view firstWord);

// True if `firstWord` shows the file is UTF-16, as Notepad's "Unicode"
// saves it: a byte order mark FF FE or FE FF, or a zero byte beside every
// character.
bool showsUtf16(std::string_view firstWord);

#endif  // CONTEST_SCORER_CONTEST_FORMAT_H_
