// What a mistake in the contest file is called and how to put it right:
// the words of the report's first line and of its hint.
#ifndef CONTEST_SCORER_CONTEST_HINT_H_
#define CONTEST_SCORER_CONTEST_HINT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "contest_error.h"

// The longest line that a hint proposes to write in another form.
inline constexpr std::size_t kLongestProposedLine = 512;

// What the report's pass over the file found around a mistake, as the
// hints need it.
struct MistakeSurroundings {
  bool readAll = false;  // false if the file could not be read again
  long line = 1;         // of the word the report points at
  std::int64_t lineStart = 0;
  std::vector<std::string> wordsAfter;  // up to five words after the offending one
  // That line whole, without its end, unless it is longer than
  // kLongestProposedLine (then `wholeLineKept` is false).
  std::string wholeLine;
  bool wholeLineKept = true;
  long firstWordLine = 0;  // the line of the file's first word, the count
  std::string firstWord;   // that word
  long nameLine = 0;       // the line of the contestant's name, if any
};

// True if the report points at the contestant's name rather than at the
// offending word: a number taken for a name (the contestant before has six
// scores), a name that holds a no-break space and so swallowed a score, or
// a spreadsheet's row taken for a name.
bool pointsAtName(const ContestError& error);

// Sets `*message` to what is wrong, in words an organiser understands, and
// `*advice` to how to put it right where the cause is clear (else ""). A
// line the advice proposes to write gives, once written, what was meant.
void describeMistake(const ContestError& error, const MistakeSurroundings& found,
                     std::string* message, std::string* advice);

#endif  // CONTEST_SCORER_CONTEST_HINT_H_
