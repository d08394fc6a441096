// The report of a run's mistakes as the run writes it, for the tests and the
// fuzzer.
#ifndef CONTEST_SCORER_TESTS_REPORT_TEXT_H_
#define CONTEST_SCORER_TESTS_REPORT_TEXT_H_

#include <string>
#include <string_view>

#include "contest_report.h"

inline std::string describeContestMistakes(const ContestMistakes& mistakes, std::string_view file) {
  Diagnostics findings;
  reportContestMistakes(mistakes, file, &findings);
  return findings.text();
}

// The report of one mistake.
inline std::string describeContestMistake(const ContestMistake& mistake, std::string_view file) {
  ContestMistakes one;
  one.recorded.push_back(mistake);
  return describeContestMistakes(one, file);
}

#endif  // CONTEST_SCORER_TESTS_REPORT_TEXT_H_
