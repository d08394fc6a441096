// The rule for a score that is no number: the line mended, or deleted where it is no contestant's,
// where that is plain.
#include "contest_hint.h"
#include "proposed_edit.h"
#include "rules.h"
#include "shown_text.h"

namespace {

MistakeWords describe(const ContestMistake& error) {
  const MistakeContext found = contextOf(error);
  // Where the report points at the name, the word's own line is said.
  return {scoreInQuestion(error) + " is " + quotedWord(error.word) +
              (found.atName && error.line != error.nameLine
                   ? ", on line " + std::to_string(error.line) + ","
                   : ",") +
              " which is not a number",
          [&] {
            ShownHint marked = noScoreHint(error, found);
            return marked.text.empty() ? shownHint(scoreHint(error, found), found.held, found.file)
                                       : marked;
          }()};
}

}  // namespace

extern const MistakeRule kScoreNotNumberRule = {ContestMistake::Kind::kScoreNotNumber,
                                                "score-not-number", describe};
