// The rule for a word longer than a name or a score may be.
#include "contest_format.h"
#include "contest_hint.h"
#include "rules.h"
#include "shown_text.h"

namespace {

MistakeWords describe(const ContestMistake& error) {
  return {"the word " + quotedWord(error.word) + " is longer than " + std::to_string(kLongestWord) +
              " bytes, the most a name or a score may have",
          {}};
}

}  // namespace

extern const MistakeRule kWordTooLongRule = {ContestMistake::Kind::kWordTooLong, "word-too-long",
                                             describe};
