// What every run names and says, on the console or in the page.
#ifndef CONTEST_SCORER_CONTEST_RUN_H_
#define CONTEST_SCORER_CONTEST_RUN_H_

inline constexpr char kContestFile[] = "corvanta.dat";
inline constexpr char kResultsFile[] = "results.dat";

// The one line on standard output, once the results are saved.
inline constexpr char kCompletionMessage[] =
    "Calculates scores saved to results.dat, please check by opening it through a text editor "
    "(eg. Notepad)\n";

#endif  // CONTEST_SCORER_CONTEST_RUN_H_
