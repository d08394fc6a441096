// The rule for a name that holds a no-break space, which results.dat shows
// as a space, as if the name were two words.
#include "contest_hint.h"
#include "proposed_edit.h"
#include "rules.h"
#include "shown_text.h"
#include "unicode_text.h"

namespace {

void warn(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings) {
  const ContestTypos& typos = read.typos;
  const TypoSeen& name = typos.noBreakSpace;
  if (name.line == 0) return;
  ShownHint hint = nameLineHint(name, "join the name's words with \"_\"", read.numContestants);
  findings->warning(std::string(fileName), name.line,
                    nameOfContestant(name.contestant, name.name) + ", holds " +
                        noBreakSpaceIn(name.name) +
                        ", which results.dat shows as a space, as if the name were two words" +
                        moreNamesHoldingOne(typos.noBreakSpaceMore, typos.noBreakSpaceNextLine),
                    std::move(hint.text), std::move(hint.edits));
}

}  // namespace

extern const WarningRule kNoBreakSpaceNameRule = {"no-break-space-name", true, warn};
