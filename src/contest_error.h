// A mistake in the contest file, and its report as the organiser sees it.
#ifndef CONTEST_SCORER_CONTEST_ERROR_H_
#define CONTEST_SCORER_CONTEST_ERROR_H_

#include <cstdint>
#include <string>
#include <string_view>

class ByteSource;

// What the scoring found wrong, with where it is; the report puts it in words.
struct ContestError {
  enum class Kind {
    kCannotRead,      // the file could not be read: `detail` says why
    kEmpty,           // no word at all
    kSavedAsUtf16,    // the file is UTF-16, as Notepad's "Unicode" saves it
    kCountNotWhole,   // the first word is not a whole number
    kCountNegative,   // the first word is a negative number
    kCountTooLarge,   // the first word is beyond 32 bits
    kWordTooLong,     // a word longer than kLongestWord
    kNameMissing,     // the file ends where a contestant's name should be
    kScoreMissing,    // the file ends in a contestant's scores
    kScoreNotNumber,  // a score that is no number
  };
  Kind kind = Kind::kEmpty;
  // Of the offending word; when the file ends too early, just past its last word.
  std::int64_t offset = 0;
  std::string word;                 // the offending word; empty when one is missing
  std::string detail;               // the system's reason, for kCannotRead
  std::int32_t numContestants = 0;  // the count, once read
  std::int32_t contestant = 0;      // how many contestants came before the mistake
  std::string name;                 // of the contestant with the mistake, if any
  std::int64_t nameOffset = 0;      // where that name starts
  int scoreNumber = 0;              // 1 to 5, for a score that is missing or no number
};

// The program's name, which starts every line it writes to stderr.
inline constexpr char kProgramName[] = "contest-scorer";

// Returns "contest-scorer: FILE: " or, for line > 0, "contest-scorer: FILE:LINE: "
// (no file when `file` is empty): the start of every error line.
std::string errorPrefix(std::string_view file, long line = 0);

// Returns `text` in double quotes as a message shows a word of the file: what
// does not print or cannot be seen escaped (see appendShown), so that the
// file cannot upset the terminal, and a word of over 60 bytes cut short with
// "...".
std::string quotedWord(std::string_view text);

// Returns the report for stderr, each line ending in '\n': first
// "contest-scorer: fileName:LINE: what is wrong", then the offending line with
// a caret line under the word (for a missing word, just past the last one),
// then "hint: ..." where the cause is clear. Line numbers count from 1.
// `contest` is the contest file read again from its start, in a pass of the
// report's own; if it is null or cannot be read, the report is the first line
// and the hint alone, without the line number.
std::string describeContestError(ByteSource* contest, const ContestError& error,
                                 std::string_view fileName);

// As describeContestError, for a mistake in `lines`, a piece of the file that
// starts at the start of its line `lineNumber`, with the mistake's offsets
// counted from the start of the piece: for the mistakes after the first.
std::string describeContestErrorInLines(std::string_view lines, long lineNumber,
                                        const ContestError& error, std::string_view fileName);

#endif  // CONTEST_SCORER_CONTEST_ERROR_H_
