// The rule for a count beyond 32 bits.
#include "contest_hint.h"
#include "rules.h"
#include "shown_text.h"

namespace {

// The limit is the largest std::int32_t, which holds the count; with "" as the fallback, no hint
// is given unless countMeantHint() finds an edit.
MistakeWords describe(const ContestMistake& error) {
  return {
      "the number of contestants " + quotedWord(error.word) + " is too large (at most 2147483647)",
      countMeantHint(error, "")};
}

}  // namespace

extern const MistakeRule kCountTooLargeRule = {ContestMistake::Kind::kCountTooLarge,
                                               "count-too-large", describe};
