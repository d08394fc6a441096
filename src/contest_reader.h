// Reading the contest file: the number of contestants, then for each a
// one-word name and five scores, all separated by any whitespace.
#ifndef CONTEST_SCORER_CONTEST_READER_H_
#define CONTEST_SCORER_CONTEST_READER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "contest_stream.h"

// What reading one number from the contest file came to.
enum class ReadResult {
  kOk,
  kEndOfInput,  // no word was left to read
  kMalformed,   // the next word is not a number of the required form
  kTooLarge,    // the next word is a whole number beyond 32 bits
};

// Reads the number of contestants, the first word of the file, into
// `numContestants`. A UTF-8 byte order mark before it is skipped. The word
// must be a whole decimal number, optionally signed; it may be negative.
// `token` receives the word read, for error messages.
ReadResult readContestantCount(ContestStream& inFile, std::int32_t& numContestants,
                               std::string& token);

// Returns the next word, a contestant's name, or the empty string at end of
// input (a name is never empty otherwise).
std::string readContestantName(ContestStream& inFile);

// Reads the next word as a score into `score`. A number outside 0 to 10
// becomes 0, as does one too large or too small for a double. On kEndOfInput
// or kMalformed, `score` is left unchanged and `token` holds the word read (it
// may hold anything on kOk).
ReadResult readScore(ContestStream& inFile, double& score, std::string& token);

// Parses `word` as a whole as [+-]digits[.digits][(e|E)[+-]digits], where the
// digits before or after the point may be missing but not both: what
// formatted extraction accepts as a whole word, without hexadecimal, "inf" or
// "nan". Sets `value` to the correctly rounded double, or to 0 for a number
// beyond a double's range, huge or tiny. Returns false if it is no such number.
bool parseDecimal(std::string_view word, double& value);

// True if parseDecimal accepts `word`.
bool isDecimalNumber(std::string_view word);

#endif  // CONTEST_SCORER_CONTEST_READER_H_
