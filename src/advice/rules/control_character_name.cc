// The rule for a name that holds a control character or a byte that is no
// text (an overlong form, a stray byte): results.dat keeps it as the file has
// it, and a terminal that shows results.dat acts on it or shows it raw. The
// edit writes the name's line with those characters deleted, where the line
// then reads as the same contestant.
#include "proposed_edit.h"
#include "rules.h"
#include "shown_text.h"
#include "unicode_text.h"

namespace {

bool holdsControlCharacter(std::string_view name) {
  std::size_t length = 0;
  return controlCharacterAt(name, &length) != std::string_view::npos;
}

// `name` without the characters that controlCharacterAt() finds.
std::string withoutControls(std::string_view name) {
  std::string kept;
  std::size_t length = 0;
  for (std::size_t at; (at = controlCharacterAt(name, &length)) != std::string_view::npos;) {
    kept.append(name.substr(0, at));
    name.remove_prefix(at + length);
  }
  return kept.append(name);
}

// The edit that writes the name's line without them, where it is right.
ShownHint deletedHint(const TypoSeen& typo) {
  const std::size_t at = typo.lineText.find(typo.name);
  if (at == std::string::npos) return {};
  std::string line = typo.lineText;
  line.replace(at, typo.name.size(), withoutControls(typo.name));
  const ProposedEdit edit{ProposedEdit::Kind::kWriteLine, typo.line, line, ""};
  if (!isRightEdit(edit, lineHeld(typo.line, typo.lineText), FileMeant{})) return {};
  return {inWords(edit), {edit}};
}

void warn(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings) {
  const NamesHolding& held = read.namesHolding(holdsControlCharacter);
  const TypoSeen& name = held.first;
  if (name.line == 0) return;
  std::size_t length = 0;
  const std::size_t at = controlCharacterAt(name.name, &length);
  std::uint32_t c = 0;
  const bool noText = decodeUtf8(name.name, at, &c) == 0;
  ShownHint hint = deletedHint(name);
  findings->warning(
      std::string(fileName), name.line,
      nameOfContestant(name.contestant, name.name) + ", holds " +
          (noText ? "a byte that is no text (" : "a control character (") +
          shownText(name.name.substr(at, length)) +
          "), which results.dat keeps as it is and a terminal shows raw: delete it from the name" +
          moreNamesHoldingOne(held.more, held.nextLine),
      std::move(hint.text), std::move(hint.edits));
}

}  // namespace

extern const WarningRule kControlCharacterNameRule = {
    "control-character-name",
    true,
    warn,
    {NameBlock::kControls | NameBlock::kBeyondAscii, findControlCharacters, holdsControlCharacter}};
