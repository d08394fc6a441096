// The rule for a count below zero.
#include "contest_hint.h"
#include "rules.h"
#include "shown_text.h"

namespace {

// Where countMeantHint() has no edit to propose, as when `countAfter` is set, the hint is
// kCountAdvice alone, so the user still gets advice.
MistakeWords describe(const ContestMistake& error) {
  return {"the number of contestants cannot be negative, as in " + quotedWord(error.word),
          countMeantHint(error, kCountAdvice)};
}

}  // namespace

extern const MistakeRule kCountNegativeRule = {ContestMistake::Kind::kCountNegative,
                                               "count-negative", describe};
