// The report of the mistakes in the contest file, as the organiser sees it,
// made from their records alone.
#ifndef CONTEST_SCORER_CONTEST_REPORT_H_
#define CONTEST_SCORER_CONTEST_REPORT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contest_mistake.h"
#include "diagnostic.h"
#include "rules.h"

// The findings of the mistakes in file order, each with its excerpt and hint
// ("contest-scorer: FILE:LINE: what is wrong", the line with a caret under
// the word, "hint: ..." where the cause is clear)
// (a hint shown once for the mistakes of one line), then "and N more
// mistakes" for those beyond the records.
void reportContestMistakes(const ContestMistakes& mistakes, std::string_view fileName,
                           Diagnostics* findings);

// The warnings of the rules for what is valid input but likely a typo
// (rules.h), in `typos` and `names` (what the rules' name checks held) of a
// file whose count is `numContestants`: each score outside 0 to 10 (the
// first few, then how many more), a name in quotes, a name with a no-break
// space, a row of totals...; each with the edit that mends it, where it is
// plain.
void warnOfTypos(const ContestTypos& typos, std::int32_t numContestants, std::string_view fileName,
                 Diagnostics* findings, std::vector<NamesHolding> names = {});

// After a run without a mistake, the warnings of every rule of what the
// reading saw (rules.h), in the table's order, each marked with its rule;
// the typos left out where `typosToo` is false (the shipped sample, whose
// scores outside 0 to 10 show the rule).
void warnOfWhatWasRead(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings,
                       bool typosToo = true);

#endif  // CONTEST_SCORER_CONTEST_REPORT_H_
