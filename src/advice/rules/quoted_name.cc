// The rule for a name in quotes, which results.dat keeps as part of it.
#include "contest_hint.h"
#include "proposed_edit.h"
#include "rules.h"
#include "shown_text.h"

namespace {

void warn(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings) {
  const ContestTypos& typos = read.typos;
  if (typos.quoted.line == 0) return;
  ShownHint hint =
      nameLineHint(typos.quoted, "write the name without its quotes", read.numContestants);
  findings->warning(std::string(fileName), typos.quoted.line,
                    nameOfContestant(typos.quoted.contestant, typos.quoted.name) +
                        ", is in quotes, which results.dat keeps as part of the name" +
                        moreOf(typos.quotedMore, typos.quotedMore == 1 ? "name is" : "names are",
                               typos.quotedNextLine),
                    std::move(hint.text), std::move(hint.edits));
}

}  // namespace

extern const WarningRule kQuotedNameRule = {"quoted-name", true, warn};
