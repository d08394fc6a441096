// Reading the contest file: the number of contestants, then for each a
// one-word name and five scores, all separated by any whitespace.
#ifndef CONTEST_SCORER_CONTEST_READER_H_
#define CONTEST_SCORER_CONTEST_READER_H_

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

// What reading one number from the contest file came to.
enum class ReadResult {
  kOk,
  kEndOfInput,  // no word was left to read
  kMalformed,   // the next word is not a number of the required form
  kTooLarge,    // the next word is a whole number beyond 32 bits
};

// Reads the next word into `word`: skips whitespace (space, tab, line feed,
// carriage return, vertical tab, form feed), then takes bytes up to the next
// whitespace, which is left unread. Returns false at end of input.
bool readWord(std::istream& inFile, std::string& word);

// Reads the number of contestants, the first word of the file, into
// `numContestants`. A UTF-8 byte order mark before it is skipped. The word
// must be a whole decimal number, optionally signed; it may be negative.
// `token` receives the word read, for error messages.
ReadResult readContestantCount(std::istream& inFile, std::int32_t& numContestants,
                               std::string& token);

// Returns the next word, a contestant's name, or the empty string at end of
// input (a name is never empty otherwise).
std::string readContestantName(std::istream& inFile);

// Reads the next word as a score into `score`. A number outside 0 to 10 becomes
// 0, as does one too large or too small for a double. `token` receives the word
// read. On kEndOfInput or kMalformed, `score` is left unchanged.
ReadResult readScore(std::istream& inFile, double& score, std::string& token);

// True if `word` is [+-]digits[.digits][(e|E)[+-]digits], where the digits
// before or after the point may be missing but not both: what formatted
// extraction accepts as a whole word, without hexadecimal, "inf" or "nan".
bool isDecimalNumber(std::string_view word);

#endif  // CONTEST_SCORER_CONTEST_READER_H_
