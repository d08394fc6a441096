#include "score_contest.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <utility>

#include "contest_reader.h"
#include "final_score.h"

namespace {

// A mistake in the word just read, which ends at the current position.
ContestError wordError(ContestStream& inFile, const std::string& token, std::string message,
                       std::string advice = "") {
  return {inFile.offset() - static_cast<std::streamoff>(token.size()), token, std::move(message),
          std::move(advice)};
}

// A mistake found at the end of the input: something is missing.
ContestError endError(ContestStream& inFile, std::string message, std::string advice) {
  return {inFile.offset(), "", std::move(message), std::move(advice)};
}

// True if a word holds no digit at all and is no spelling of "nan" or "inf",
// so it was not meant as a number.
bool isPlainWord(const std::string& word) {
  std::string lower = word;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "nan" || lower == "inf" || lower == "infinity") return false;
  return word.find_first_of("0123456789") == std::string::npos;
}

// True if the next five words are numbers: then the word before them is
// surely a name. Reads on, so only for use once the mistake is found.
bool fiveScoresFollow(ContestStream& inFile) {
  std::string word;
  for (int i = 0; i < 5; ++i) {
    if (!inFile.readWord(word) || !isDecimalNumber(word)) return false;
  }
  return true;
}

// Advice for a score that is not a number, where the cause is clear.
std::string scoreAdvice(ContestStream& inFile, const std::string& token, const std::string& name,
                        int scoreNumber) {
  std::string::size_type comma = token.find(',');
  if (comma != std::string::npos) {
    std::string withPoint = token;
    withPoint[comma] = '.';
    if (isDecimalNumber(withPoint)) return "write the decimal mark as a point: " + withPoint;
  }
  if (!isPlainWord(token) || !fiveScoresFollow(inFile)) return "";
  if (scoreNumber == 1) {
    return "a name is one word: if " + quotedWord(name + " " + token) +
           " is one name, write it without the space, as " + quotedWord(name + "_" + token);
  }
  return "each contestant needs five scores, and " + quotedWord(name) + " has only " +
         std::to_string(scoreNumber - 1) + " before " + quotedWord(token);
}

std::string missingAdvice(std::int32_t numContestants, std::int32_t complete) {
  return "the first number says " + std::to_string(numContestants) + " contestants but only " +
         std::to_string(complete) + " are complete: correct the count or add the missing records";
}

}  // namespace

std::optional<ContestError> scoreContest(ContestStream& inFile, ResultsStream& outFile) {
  const std::string countAdvice =
      "the file must start with the number of contestants as a whole number, such as 3";
  std::string token;
  std::int32_t numContestants = 0;
  switch (readContestantCount(inFile, numContestants, token)) {
    case ReadResult::kOk:
      break;
    case ReadResult::kEndOfInput:
      return endError(inFile, "the file is empty", countAdvice);
    case ReadResult::kMalformed:
      return wordError(inFile, token,
                       "the number of contestants must be a whole number, not " + quotedWord(token),
                       countAdvice);
    case ReadResult::kTooLarge:
      return wordError(
          inFile, token,
          "the number of contestants " + quotedWord(token) + " is too large (at most 2147483647)");
  }
  if (numContestants < 0) {
    return wordError(inFile, token,
                     "the number of contestants cannot be negative, as in " + quotedWord(token),
                     countAdvice);
  }

  for (std::int32_t contestant = 0; contestant < numContestants; ++contestant) {
    std::string name = readContestantName(inFile);
    if (name.empty()) {
      return endError(inFile,
                      "the file ends after " + std::to_string(contestant) + " of the " +
                          std::to_string(numContestants) + " contestants it announces",
                      missingAdvice(numContestants, contestant));
    }
    double score1 = 0, score2 = 0, score3 = 0, score4 = 0, score5 = 0;
    double* const scores[] = {&score1, &score2, &score3, &score4, &score5};
    for (int i = 0; i < 5; ++i) {
      ReadResult result = readScore(inFile, *scores[i], token);
      if (result == ReadResult::kOk) continue;
      std::string which = "contestant " + std::to_string(contestant + 1) + " (" + quotedWord(name) +
                          "): score " + std::to_string(i + 1) + " of 5";
      if (result == ReadResult::kEndOfInput) {
        return endError(inFile, "the file ends at " + which,
                        missingAdvice(numContestants, contestant));
      }
      ContestError error =
          wordError(inFile, token, which + " is " + quotedWord(token) + ", which is not a number");
      error.advice = scoreAdvice(inFile, token, name, i + 1);
      return error;
    }
    writeFinalScore(outFile, std::move(name), score1, score2, score3, score4, score5);
  }
  return std::nullopt;
}
