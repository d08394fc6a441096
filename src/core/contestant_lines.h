// What the file holds past where the scoring stops, read only to tell the
// organiser: the lines after a first word that is no count, for its hint,
// and what follows the count's last contestant, for a warning. Read on the
// scanner, as far as kReadPastFirstMistake.
#ifndef CONTEST_SCORER_CONTESTANT_LINES_H_
#define CONTEST_SCORER_CONTESTANT_LINES_H_

#include "contest_mistake.h"
#include "word_scanner.h"

// After a first word that is no count, recorded as `*mistake`: reads what
// the lines after its line hold (a count after column titles, contestants)
// into it.
void readPastCount(WordScanner& scanner, ContestMistake* mistake);

// After the count's last contestant: reads what follows into `*leftover`.
void readLeftover(WordScanner& scanner, ContestLeftover* leftover);

#endif  // CONTEST_SCORER_CONTESTANT_LINES_H_
