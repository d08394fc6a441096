// The rule for a name that holds a character that shows as nothing (a byte
// order mark, a zero-width space), which results.dat then holds unseen.
#include <cstdio>

#include "rules.h"
#include "shown_text.h"
#include "unicode_text.h"

namespace {

void warn(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings) {
  const ContestInvisible& invisible = read.invisible;
  if (invisible.line == 0) return;
  const std::uint32_t c = invisibleIn(invisible.name);
  char codePoint[16];
  std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(c));
  const std::string what = c == 0xFEFF ? std::string("a byte order mark (U+FEFF)")
                                       : std::string("an invisible character (") + codePoint + ")";
  std::string text = nameOfContestant(invisible.contestant, invisible.name) + ", holds " + what +
                     ", which results.dat holds unseen too: delete it from the name";
  text += moreNamesHoldingOne(invisible.namesAfter, invisible.nextLine);
  findings->warning(std::string(fileName), invisible.line, text);
}

}  // namespace

extern const WarningRule kInvisibleNameRule = {"invisible-name", false, warn};
