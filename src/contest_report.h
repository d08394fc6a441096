// The report of the mistakes in the contest file, as the organiser sees it,
// made from their records alone.
#ifndef CONTEST_SCORER_CONTEST_REPORT_H_
#define CONTEST_SCORER_CONTEST_REPORT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "contest_mistake.h"

// The program's name, which starts every line it writes to stderr.
inline constexpr char kProgramName[] = "contest-scorer";

// Returns "contest-scorer: FILE: " or, for line > 0, "contest-scorer: FILE:LINE: "
// (no file when `file` is empty): the start of every error line.
std::string errorPrefix(std::string_view file, long line = 0);

// Returns the report of one mistake for stderr, each line ending in '\n':
// first "contest-scorer: fileName:LINE: what is wrong", then the offending
// line with a caret line under the word (for a missing word, just past the
// last one), then "hint: ..." where the cause is clear. Without the line
// (a read error, bytes no longer held), the first line and the hint alone.
std::string describeContestMistake(const ContestMistake& mistake, std::string_view fileName);

// The reports of all of them in file order, then "and N more mistakes" for
// those beyond the records.
std::string describeContestMistakes(const ContestMistakes& mistakes, std::string_view fileName);

// The warnings, for stderr, about what follows the count's last contestant
// (`numContestants`), which was not scored; "" where nothing follows.
std::string describeLeftover(const ContestLeftover& leftover, std::int32_t numContestants,
                             std::string_view fileName);

// A warning line for the first name that holds a character that shows as
// nothing, with how many more do; "" if none does.
std::string describeInvisible(const ContestInvisible& invisible, std::string_view fileName);

#endif  // CONTEST_SCORER_CONTEST_REPORT_H_
