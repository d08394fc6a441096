// The rule for a name in quotes, which results.dat keeps as part of it.
#include "contest_hint.h"
#include "proposed_edit.h"
#include "rules.h"
#include "shown_text.h"
#include "text_chars.h"
#include "unicode_text.h"

namespace {

// Where a name in quotes may be: at a '"', or at a quote beyond ASCII.
void findQuotes(const NameBlock& block, std::vector<std::size_t>* starts) {
  if ((block.holds & NameBlock::kMarks) != 0) findBytes(block, "\"", nullptr, starts);
  if ((block.holds & NameBlock::kBeyondAscii) != 0) {
    findBytes(
        block, "\xE2\xC2", [](std::string_view at) { return holdsDoubleQuote(at); }, starts);
  }
}

void warn(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings) {
  const NamesHolding& quoted = read.namesHolding(holdsDoubleQuote);
  if (quoted.first.line == 0) return;
  ShownHint hint =
      nameLineHint(quoted.first, "write the name without its quotes", read.numContestants);
  findings->warning(
      std::string(fileName), quoted.first.line,
      nameOfContestant(quoted.first.contestant, quoted.first.name) +
          ", is in quotes, which results.dat keeps as part of the name" +
          moreOf(quoted.more, quoted.more == 1 ? "name is" : "names are", quoted.nextLine),
      std::move(hint.text), std::move(hint.edits));
}

}  // namespace

extern const WarningRule kQuotedNameRule = {
    "quoted-name",
    true,
    warn,
    {NameBlock::kMarks | NameBlock::kBeyondAscii, findQuotes, holdsDoubleQuote}};
