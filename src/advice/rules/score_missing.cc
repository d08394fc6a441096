// The rule for a file that ends in a contestant's scores: the line mended where that is plain, else
// the scores to add.
#include "contest_hint.h"
#include "proposed_edit.h"
#include "rules.h"
#include "shown_text.h"

namespace {

MistakeWords describe(const ContestMistake& error) {
  const MistakeContext found = contextOf(error);
  Hint hint = mendedLineHint(found);
  if (hint.empty()) hint = wordHint("", error.name, found, false);
  ShownHint shown = shownHint(hint, found.held, found.file);
  if (shown.text.empty()) shown.text = shortAdvice(error);
  return {"the file ends at " + scoreInQuestion(error), shown};
}

}  // namespace

extern const MistakeRule kScoreMissingRule = {ContestMistake::Kind::kScoreMissing, "score-missing",
                                              describe};
