// The worked examples as a contest file, and the results they give.
#ifndef CONTEST_SCORER_TESTS_SAMPLE_CONTEST_H_
#define CONTEST_SCORER_TESTS_SAMPLE_CONTEST_H_

inline constexpr char kSample[] =
    "7\n"
    "Dana 9.5 8 7 6.5 10\n"
    "Lee 5 5 5 5 5\n"
    "Kai 11 9 9 9 9\n"
    "Max 10 10 10 10 10\n"
    "Eve 0 0 0 0 10\n"
    "Ray -1 12 3 4 5\n"
    "Ana 8.3 8.4 8.5 9 2\n";

inline constexpr char kSampleResults[] =
    "Dana 8.17\nLee 5.00\nKai 9.00\nMax 10.00\nEve 0.00\nRay 2.33\nAna 8.40\n";

#endif  // CONTEST_SCORER_TESTS_SAMPLE_CONTEST_H_
