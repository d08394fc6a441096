// The rule for a first word that is no whole number: the count mended, a line of titles or a
// heading deleted, or the count inserted, where that is plain.
#include "contest_hint.h"
#include "proposed_edit.h"
#include "rules.h"
#include "shown_text.h"

namespace {

MistakeWords describe(const ContestMistake& error) {
  const MistakeContext found = contextOf(error);
  Hint hint = wordHint(error.word, "", found, true);
  if (hint.empty()) hint = countLineHint(error, found);
  ShownHint shown = shownHint(hint, found.held, found.file);
  if (shown.text.empty() && looksLikeHeader(found)) {
    shown.text =
        "the first line looks like a spreadsheet's header row: replace it with the number of "
        "contestants, such as 3";
  }
  if (shown.text.empty()) shown.text = kCountAdvice;
  return {"the number of contestants must be a whole number, not " + quotedWord(error.word), shown};
}

}  // namespace

extern const MistakeRule kCountNotWholeRule = {ContestMistake::Kind::kCountNotWhole,
                                               "count-not-whole", describe};
