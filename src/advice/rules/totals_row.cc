// The rule for the last contestants read as rows of totals or means (named
// such as Total or Average): scored, but likely no contestants; the edits
// delete them, the last first, then write the count without them.
#include "proposed_edit.h"
#include "rules.h"
#include "shown_text.h"

namespace {

void warn(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings) {
  const ContestTypos& typos = read.typos;
  if (typos.totals.empty()) return;
  const TypoSeen& first = typos.totals.front();
  std::string hint = "if it is none, ";
  std::vector<ProposedEdit> edits;
  for (auto row = typos.totals.rbegin(); row != typos.totals.rend(); ++row) {
    edits.push_back({ProposedEdit::Kind::kDeleteLine, row->line, "", ""});
    hint += inWords(edits.back()) + ", ";
  }
  edits.push_back(
      {ProposedEdit::Kind::kWriteCount, 0,
       std::to_string(read.numContestants - static_cast<std::int32_t>(typos.totals.size())), ""});
  hint += "then " + inWords(edits.back());
  findings->warning(std::string(fileName), first.line,
                    "contestant " + std::to_string(first.contestant) + ", " +
                        quotedWord(first.name) + ", reads as a row of " +
                        (typos.totals.size() == 1 ? "totals" : "totals or means") +
                        ", not a contestant, but was scored as one",
                    hint, std::move(edits));
}

}  // namespace

extern const WarningRule kTotalsRowRule = {"totals-row", true, warn};
