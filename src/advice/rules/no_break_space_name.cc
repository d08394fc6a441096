// The rule for a name that holds a no-break space, which results.dat shows
// as a space, as if the name were two words.
#include <cstring>

#include "contest_hint.h"
#include "proposed_edit.h"
#include "rules.h"
#include "shown_text.h"
#include "unicode_text.h"

namespace {

// Where a no-break space may be: at the first byte of one in UTF-8, or at
// a byte A0 after one of ASCII (alone, Windows' ANSI no-break space). One
// after a byte beyond ASCII is most often part of a letter, and where it is
// none, the byte before is no text either, which the finder of the control
// characters notes: the name is looked at all the same.
void findNoBreakSpaces(const NameBlock& block, std::vector<std::size_t>* starts) {
  findBytes(
      block, "\xC2\xE2\xE3", [](std::string_view at) { return holdsNoBreakSpace(at); }, starts);
  const char* const end = block.text + block.size;
  for (const char* p = block.text;
       (p = static_cast<const char*>(std::memchr(p, 0xA0, static_cast<std::size_t>(end - p)))) !=
       nullptr;
       ++p) {
    if (p == block.text || static_cast<unsigned char>(p[-1]) < 0x80) {
      starts->push_back(static_cast<std::size_t>(p - block.text));
    }
  }
}

void warn(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings) {
  const NamesHolding& held = read.namesHolding(holdsNoBreakSpace);
  const TypoSeen& name = held.first;
  if (name.line == 0) return;
  ShownHint hint = nameLineHint(name, "join the name's words with \"_\"", read.numContestants);
  findings->warning(std::string(fileName), name.line,
                    nameOfContestant(name.contestant, name.name) + ", holds " +
                        noBreakSpaceIn(name.name) +
                        ", which results.dat shows as a space, as if the name were two words" +
                        moreNamesHoldingOne(held.more, held.nextLine),
                    std::move(hint.text), std::move(hint.edits));
}

}  // namespace

extern const WarningRule kNoBreakSpaceNameRule = {
    "no-break-space-name",
    true,
    warn,
    {NameBlock::kBeyondAscii, findNoBreakSpaces, holdsNoBreakSpace}};
