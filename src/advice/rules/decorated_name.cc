// The rule for names decorated as in a list, which results.dat keeps as
// part of them: a list number ("1.Ivan", "1)Ivan"), a label ("Name=Pia",
// "Vera:"), quotes of any kind (the first name in double quotes is
// quoted-name's). Each of the first few is told with the line that leaves
// the decoration out.
#include "contest_hint.h"
#include "meant_line.h"
#include "rules.h"
#include "shown_text.h"
#include "unicode_text.h"

namespace {

std::string decorated(const NameDecoration& decoration) {
  using Kind = NameDecoration::Kind;
  switch (decoration.kind) {
    case Kind::kListNumber:
      return "starts with a list number, " + quotedWord(decoration.dropped);
    case Kind::kLabel:
      return decoration.dropped == ":" ? std::string("ends in a colon")
                                       : "starts with a label, " + quotedWord(decoration.dropped);
    case Kind::kQuotes:
      return "is in quotes";
    case Kind::kNone:
      break;
  }
  return "";
}

void warn(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings) {
  const ContestTypos& typos = read.typos;
  // The first name in quotes, of quoted-name's check.
  const long quotedLine = read.namesHolding(holdsDoubleQuote).first.line;
  for (const TypoSeen& typo : typos.decorated) {
    if (typo.line == quotedLine) continue;  // quoted-name's warning tells it
    const NameDecoration decoration = decorationOf(typo.name);
    ShownHint hint = nameLineHint(
        typo,
        "write the name as " + quotedWord(decoration.bare.empty() ? typo.name : decoration.bare),
        read.numContestants);
    findings->warning(std::string(fileName), typo.line,
                      nameOfContestant(typo.contestant, typo.name) + ", " + decorated(decoration) +
                          ", which results.dat keeps as part of the name",
                      std::move(hint.text), std::move(hint.edits));
  }
  if (typos.decoratedMore > 0) {
    findings->warning(std::string(fileName), 0,
                      "and " + std::to_string(typos.decoratedMore) + " more " +
                          (typos.decoratedMore == 1 ? "name" : "names") +
                          " with a list number, a label or quotes, the next on line " +
                          std::to_string(typos.decoratedNextLine),
                      "", {});
  }
}

}  // namespace

extern const WarningRule kDecoratedNameRule = {"decorated-name", true, warn};
