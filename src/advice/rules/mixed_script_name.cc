// The rule for a name that mixes Latin letters with Cyrillic or Greek ones
// that look like them, within one word ("Аnn" with a Cyrillic А): it looks
// like another name, but results.dat, a sort and a search take it for a
// name of its own. Where the word is Latin but for such letters, the edit
// writes them with the Latin letters they look like; a word the other way
// round ("Ивaн" with a Latin a) is told, with no edit. The Latin letters
// are those of ASCII, which the others are taken for; a letter with an
// accent ends a word, as a digit does.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "proposed_edit.h"
#include "rules.h"
#include "shown_text.h"
#include "unicode_text.h"

namespace {

enum class Script { kNone, kLatin, kGreek, kCyrillic };

// The letters of the three alphabets, by code point: the Latin ones of
// ASCII (those the others are taken for), the Greek and the Cyrillic;
// anything else ends a word.
Script scriptOf(std::uint32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Script::kLatin;
  if (c == 0x386 || (c >= 0x388 && c <= 0x3FF)) return Script::kGreek;
  if ((c >= 0x400 && c <= 0x481) || (c >= 0x48A && c <= 0x52F)) return Script::kCyrillic;
  return Script::kNone;
}

// The Cyrillic and Greek letters that look like a Latin one, and that one.
struct LookAlike {
  std::uint32_t other;
  char latin;
};
// clang-format off
constexpr LookAlike kLookAlikes[] = {
    // Cyrillic
    {0x405, 'S'}, {0x406, 'I'}, {0x408, 'J'}, {0x410, 'A'}, {0x412, 'B'}, {0x415, 'E'},
    {0x41A, 'K'}, {0x41C, 'M'}, {0x41D, 'H'}, {0x41E, 'O'}, {0x420, 'P'}, {0x421, 'C'},
    {0x422, 'T'}, {0x425, 'X'}, {0x430, 'a'}, {0x435, 'e'}, {0x43E, 'o'}, {0x440, 'p'},
    {0x441, 'c'}, {0x443, 'y'}, {0x445, 'x'}, {0x455, 's'}, {0x456, 'i'}, {0x458, 'j'},
    {0x4AE, 'Y'}, {0x4BB, 'h'}, {0x501, 'd'}, {0x51A, 'Q'}, {0x51B, 'q'}, {0x51C, 'W'},
    {0x51D, 'w'},
    // Greek
    {0x391, 'A'}, {0x392, 'B'}, {0x395, 'E'}, {0x396, 'Z'}, {0x397, 'H'}, {0x399, 'I'},
    {0x39A, 'K'}, {0x39C, 'M'}, {0x39D, 'N'}, {0x39F, 'O'}, {0x3A1, 'P'}, {0x3A4, 'T'},
    {0x3A5, 'Y'}, {0x3A7, 'X'}, {0x3BD, 'v'}, {0x3BF, 'o'}, {0x3F2, 'c'}, {0x3F3, 'j'},
};
// clang-format on

// The Latin letter that `other` looks like, or 0.
char latinLike(std::uint32_t other) {
  for (const LookAlike& alike : kLookAlikes) {
    if (alike.other == other) return alike.latin;
  }
  return 0;
}

// The letter of `script` that the Latin `latin` looks like, or 0.
std::uint32_t otherLike(std::uint32_t latin, Script script) {
  for (const LookAlike& alike : kLookAlikes) {
    if (static_cast<unsigned char>(alike.latin) == latin && scriptOf(alike.other) == script) {
      return alike.other;
    }
  }
  return 0;
}

// A character of a name: where it is, its code point (or 0 where it is no
// UTF-8) and its length.
struct Character {
  std::size_t at = 0, length = 1;
  std::uint32_t c = 0;
};
Character characterAt(std::string_view name, std::size_t at) {
  Character character;
  character.at = at;
  character.length = decodeUtf8(name, at, &character.c);
  if (character.length == 0) character.length = 1, character.c = 0;
  return character;
}

// One word of a name that mixes Latin letters with Cyrillic or Greek ones:
// where it is, and the letter that is told, the first of the alphabet fewer
// of its letters are in that looks like a letter of the other.
struct Mix {
  std::size_t from = 0, to = 0;
  bool latinWord = false;  // most of its letters are Latin (or as many)
  Character odd;
  Script oddScript = Script::kNone;
  Script otherScript = Script::kNone;  // Greek or Cyrillic, the other alphabet of the word
  bool allOddLookLatin = false;        // (in a Latin word) each letter not Latin looks like one
};

// The words of `name`, between what is no letter of the three alphabets,
// that mix Latin letters with Cyrillic or Greek ones, one of which looks
// like a letter of the other alphabet.
std::vector<Mix> mixesIn(std::string_view name) {
  std::vector<Mix> mixes;
  std::size_t at = 0;
  while (at < name.size()) {
    std::vector<Character> word;
    for (; at < name.size(); at += word.back().length) {
      word.push_back(characterAt(name, at));
      if (scriptOf(word.back().c) == Script::kNone) break;
    }
    if (!word.empty() && scriptOf(word.back().c) == Script::kNone) {
      at = word.back().at + word.back().length;
      word.pop_back();
    }
    std::size_t latin = 0;
    for (const Character& letter : word) latin += scriptOf(letter.c) == Script::kLatin;
    if (latin == 0 || latin == word.size()) continue;
    Mix mix;
    mix.from = word.front().at;
    mix.to = word.back().at + word.back().length;
    mix.latinWord = latin * 2 >= word.size();
    mix.allOddLookLatin = mix.latinWord;
    for (const Character& letter : word) {
      if (scriptOf(letter.c) != Script::kLatin) {
        mix.otherScript = scriptOf(letter.c);
        break;
      }
    }
    for (const Character& letter : word) {
      const Script script = scriptOf(letter.c);
      if ((script == Script::kLatin) == mix.latinWord) continue;
      const bool looksAlike =
          mix.latinWord ? latinLike(letter.c) != 0 : otherLike(letter.c, mix.otherScript) != 0;
      if (mix.latinWord && !looksAlike) mix.allOddLookLatin = false;
      if (looksAlike && mix.oddScript == Script::kNone) {
        mix.odd = letter;
        mix.oddScript = script;
      }
    }
    if (mix.oddScript != Script::kNone) mixes.push_back(mix);
  }
  return mixes;
}

// The first byte of every Cyrillic and Greek letter (U+0370 to U+052F).
bool isOtherLead(unsigned char byte) { return byte >= 0xCD && byte <= 0xD4; }

bool holdsMixedScripts(std::string_view name) {
  // Most names that come here hold no Cyrillic or Greek letter at all.
  if (std::none_of(name.begin(), name.end(),
                   [](char c) { return isOtherLead(static_cast<unsigned char>(c)); })) {
    return false;
  }
  return !mixesIn(name).empty();
}

// Where such a word may be: at each Cyrillic or Greek letter next to a
// Latin one, which every such word has. Where they meet, the high bit
// changes from one byte to the next, as it does in few other places: the
// block is passed over eight bytes at a time, and only those places looked
// at.
void findMixes(const NameBlock& block, std::vector<std::size_t>* starts) {
  const auto* const text = reinterpret_cast<const unsigned char*>(block.text);
  const std::size_t size = block.size;
  // Most blocks with a byte beyond ASCII hold no Cyrillic or Greek letter
  // (the leads of the most used first).
  bool others = false;
  for (const int lead : {0xD0, 0xD1, 0xCE, 0xCF, 0xD2, 0xD3, 0xD4, 0xCD}) {
    if (std::memchr(text, lead, size) != nullptr) {
      others = true;
      break;
    }
  }
  if (!others) return;
  // Where bytes `at` - 1 and `at` differ in their high bit, eight bytes
  // at a time: an ASCII letter then a letter's first byte, or a two-byte
  // letter then an ASCII letter. (This wing is built for size, where a
  // call is not made inline: the loop calls nothing.)
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  std::size_t at = 1;
  while (at < size) {
    std::uint64_t changes = 0;
    std::size_t width = 1;
    if (at + 8 <= size) {
      std::uint64_t bytes = 0, before = 0;
      std::memcpy(&bytes, text + at, 8);
      std::memcpy(&before, text + at - 1, 8);
      changes = (bytes ^ before) & kHigh;
      width = 8;
#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
      changes = ((text[at] ^ text[at - 1]) & 0x80) != 0 ? 0x80 : 0;
      width = 1;
#endif
    } else if (((text[at] ^ text[at - 1]) & 0x80) != 0) {
      changes = 0x80;
    }
    for (; changes != 0; changes &= changes - 1) {
      const std::size_t i = at + static_cast<std::size_t>(__builtin_ctzll(changes)) / 8;
      const bool high = text[i] >= 0x80;
      const unsigned char ascii = high ? text[i - 1] : text[i];
      if (static_cast<unsigned char>((ascii | 0x20) - 'a') >= 26 || (!high && i < 2)) continue;
      const std::size_t lead = high ? i : i - 2;
      if (static_cast<unsigned char>(text[lead] - 0xCD) <= 0xD4 - 0xCD) starts->push_back(lead);
    }
    at += width;
  }
}

std::string utf8Of(std::uint32_t c) {
  std::string text;
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else {  // (no letter here is beyond U+07FF)
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

const char* nameOf(Script script) {
  return script == Script::kLatin ? "Latin" : script == Script::kGreek ? "Greek" : "Cyrillic";
}

// "the Cyrillic "А" (U+0410)", or without its code point.
std::string letterNamed(Script script, std::uint32_t c, bool withCode) {
  char code[16];
  std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(c));
  return std::string("the ") + nameOf(script) + " " + quotedWord(utf8Of(c)) +
         (withCode ? code : "");
}

// `name` with the Cyrillic and Greek letters of each mix written with the
// Latin ones they look like, where each mix is a Latin word whose other
// letters all look like Latin ones; else "".
std::string inLatinLetters(std::string_view name, const std::vector<Mix>& mixes) {
  std::string written;
  std::size_t done = 0;
  for (const Mix& mix : mixes) {
    if (!mix.allOddLookLatin) return "";
    written.append(name.substr(done, mix.from - done));
    for (std::size_t at = mix.from; at < mix.to;) {
      const Character letter = characterAt(name, at);
      const char latin = scriptOf(letter.c) == Script::kLatin ? '\0' : latinLike(letter.c);
      if (latin != 0) {
        written += latin;
      } else {
        written.append(name.substr(at, letter.length));
      }
      at += letter.length;
    }
    done = mix.to;
  }
  return written.append(name.substr(done));
}

// The edit that writes the name's line with `written` for the name, where
// it is right. On the count's line, the count stays as it is, and what
// follows it is checked as the contestant's line.
ShownHint writtenHint(const TypoSeen& typo, const std::string& written,
                      std::int32_t numContestants) {
  const std::size_t at = typo.lineText.find(typo.name);
  if (written.empty() || at == std::string::npos) return {};
  const std::string count = std::to_string(numContestants);
  const std::size_t start = std::min(typo.lineText.find_first_not_of(" \t"), at);
  const bool countFirst = typo.contestant == 1 &&
                          typo.lineText.compare(start, count.size(), count) == 0 &&
                          start + count.size() < at;
  const std::string_view before = std::string_view(typo.lineText).substr(0, countFirst ? at : 0);
  const std::string_view rest = std::string_view(typo.lineText).substr(before.size());
  std::string line(rest);
  line.replace(at - before.size(), typo.name.size(), written);
  if (!isRightEdit({ProposedEdit::Kind::kWriteLine, typo.line, line, ""}, lineHeld(typo.line, rest),
                   FileMeant{})) {
    return {};
  }
  const ProposedEdit edit{ProposedEdit::Kind::kWriteLine, typo.line, std::string(before) + line,
                          ""};
  return {inWords(edit), {edit}};
}

void warn(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings) {
  const NamesHolding& held = read.namesHolding(holdsMixedScripts);
  const TypoSeen& name = held.first;
  if (name.line == 0) return;
  const std::vector<Mix> mixes = mixesIn(name.name);
  if (mixes.empty()) return;
  const Mix& mix = mixes.front();
  const Script alike = mix.latinWord ? Script::kLatin : mix.otherScript;
  const std::uint32_t alikeLetter = mix.latinWord ? static_cast<unsigned char>(latinLike(mix.odd.c))
                                                  : otherLike(mix.odd.c, mix.otherScript);
  const std::string latin = inLatinLetters(name.name, mixes);
  ShownHint hint = writtenHint(name, latin, read.numContestants);
  if (hint.text.empty()) {
    hint.text =
        latin.empty() ? "write the name in one alphabet" : "write the name as " + quotedWord(latin);
  }
  findings->warning(
      std::string(fileName), name.line,
      nameOfContestant(name.contestant, name.name) + ", mixes " + nameOf(alike) + " letters with " +
          letterNamed(mix.oddScript, mix.odd.c, true) + ", which looks like " +
          letterNamed(alike, alikeLetter, false) +
          ": results.dat keeps it, so that a search for the name it looks like does not find "
          "it" +
          moreOf(held.more, held.more == 1 ? "name mixes alphabets" : "names mix alphabets",
                 held.nextLine),
      std::move(hint.text), std::move(hint.edits));
}

}  // namespace

extern const WarningRule kMixedScriptNameRule = {
    "mixed-script-name", true, warn, {NameBlock::kBeyondAscii, findMixes, holdsMixedScripts}};
