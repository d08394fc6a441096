// What a mistake in the contest file is called and how to put it right:
// the words of the report's first line and of its hint.
#ifndef CONTEST_SCORER_CONTEST_HINT_H_
#define CONTEST_SCORER_CONTEST_HINT_H_

#include <string>

#include "contest_mistake.h"

// The longest line that a hint proposes to write in another form.
inline constexpr std::size_t kLongestProposedLine = kMistakeContext;

// True if the report points at the contestant's name rather than at the
// offending word: a number taken for a name (the contestant before has six
// scores), a name that holds a no-break space and so swallowed a score, or
// a spreadsheet's row taken for a name.
bool pointsAtName(const ContestMistake& error);

// Sets `*message` to what is wrong, in words an organiser understands, and
// `*advice` to how to put it right where the cause is clear (else ""), from
// the record alone. A line the advice proposes to write gives, once
// written, what was meant.
void describeMistake(const ContestMistake& error, std::string* message, std::string* advice);

#endif  // CONTEST_SCORER_CONTEST_HINT_H_
