// The rule for a file that ends before the count's last contestant: the count written as the
// contestants it holds.
#include "contest_hint.h"
#include "proposed_edit.h"
#include "rules.h"
#include "shown_text.h"

namespace {

MistakeWords describe(const ContestMistake& error) {
  const MistakeContext found = contextOf(error);
  return {"the file ends after " + std::to_string(error.contestantsBefore) + " of the " +
              counted(error.numContestants, "contestant") + " it announces",
          shownHint(missingHint(error), found.held, found.file)};
}

}  // namespace

extern const MistakeRule kNameMissingRule = {ContestMistake::Kind::kNameMissing, "name-missing",
                                             describe};
