/*
 * Turns bytes of unknown content into text that a terminal shows without acting on it, and finds
 * the characters that such text hides. The scans step through the text with decode(), one UTF-8
 * sequence at a time, and move on by a single byte where none is valid, so that they reach the end
 * on any input. appendCharacter() decides what is escaped; the showing and quoting functions build
 * on it and so agree on what is visible. The searches use decode() and the same character classes
 * directly.
 */
#include "shown_text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "system_text.h"

namespace {

// Decodes the UTF-8 sequence at `at`; returns its length, or 0 if it is not
// valid (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate, beyond U+10FFFF).
std::size_t decode(std::string_view text, std::size_t at, std::uint32_t* codePoint) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  // The lead byte gives the length. 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could
  // only start overlong forms, and 0xF5 upwards would pass U+10FFFF.
  std::size_t length = lead < 0x80   ? 1
                       : lead < 0xC2 ? 0
                       : lead < 0xE0 ? 2
                       : lead < 0xF0 ? 3
                       : lead < 0xF5 ? 4
                                     : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C2 A0:
  // 0xC2 & 0x1F is 2, then (2 << 6) | 0x20 gives 0xA0.
  std::uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  // Indexed by length. It catches the overlong forms whose lead byte looks fine: E0 80 80 decodes
  // to 0, below 0x800.
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  *codePoint = value;
  return length;
}

// The spaces that look like one but do not separate words, by their names.
struct NoBreakSpace {
  std::uint32_t codePoint;
  const char* name;
};
// Escaping, naming and replacing all go by this table, so an entry added here takes effect in each
// of them.
constexpr NoBreakSpace kNoBreakSpaces[] = {
    {0xA0, "a no-break space (U+00A0)"},
    {0x2007, "a figure space (U+2007)"},
    {0x202F, "a narrow no-break space (U+202F)"},
    {0x3000, "an ideographic space (U+3000)"},
};

// The name of `c` if it is one of kNoBreakSpaces, else nullptr.
const char* noBreakSpaceName(std::uint32_t c) {
  for (const NoBreakSpace& space : kNoBreakSpaces) {
    if (space.codePoint == c) return space.name;
  }
  return nullptr;
}

bool isNoBreakSpace(std::uint32_t c) { return noBreakSpaceName(c) != nullptr; }

// Characters that show as nothing, or as a blank, and so hide what a word
// really holds: "8<U+200B>5" would read as "85". The soft hyphen, the
// zero-width spaces, joiners and marks, the Hangul fillers, the invisible
// operators and the tag characters.
bool isInvisible(std::uint32_t c) {
  // U+FEFF and the bidirectional controls are not in here, so callers test for them as well. A
  // range added here may need its UTF-8 lead byte added to kInvisibleLeads in the header.
  return c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F || c == 0x1160 ||
         (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) ||
         (c >= 0x206A && c <= 0x206F) || c == 0x3164 || c == 0xFFA0 ||
         (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0x1D173 && c <= 0x1D17A) ||
         (c >= 0xE0000 && c <= 0xE007F);
}

// The embeddings, overrides and isolates, which turn text around.
bool isBidirectionalControl(std::uint32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Characters that a terminal would act on (controls, line and paragraph
// separators, bidirectional controls) or that show as nothing.
bool mustEscape(std::uint32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
         isBidirectionalControl(c) || c == 0xFEFF || isNoBreakSpace(c) || isInvisible(c);
}

// East Asian wide and full-width characters, and emoji, which take two columns.
bool isWide(std::uint32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
         (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
         (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool isCombining(std::uint32_t c) { return c >= 0x300 && c <= 0x36F; }

// Returns the columns taken, four for each byte: C2 A0 becomes \xc2\xa0, 8 columns. The cast keeps
// a negative char from printing as more than two hex digits, which the buffer of 5 counts on.
int appendEscaped(std::string_view bytes, std::string* out) {
  for (char c : bytes) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
    *out += escaped;
  }
  return static_cast<int>(4 * bytes.size());
}

// Three bytes are the most needed: the code points come from ansiCodePoint(), which takes each
// from a single UTF-16 unit.
void appendUtf8(std::uint32_t c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// appendShown, and whether it escaped the character.
Shown appendCharacter(std::string_view text, std::size_t at, std::string* out, bool* escaped) {
  *escaped = true;
  // Tested before decoding, as a tab is valid UTF-8 below 0x20 and would otherwise come out as
  // \x09.
  if (text[at] == '\t') {
    *out += "\\t";
    return {1, 2};
  }
  std::uint32_t c = 0;
  std::size_t length = decode(text, at, &c);
  if (length == 0) {
    // Not UTF-8: on Windows, a character of the ANSI code page.
    c = ansiCodePoint(static_cast<unsigned char>(text[at]));
    // Just this one byte is consumed, so a valid character right after a stray byte is still
    // recognised.
    if (c == 0 || mustEscape(c)) return {1, appendEscaped(text.substr(at, 1), out)};
    appendUtf8(c, out);
    *escaped = false;
    return {1, isCombining(c) ? 0 : isWide(c) ? 2 : 1};
  }
  if (mustEscape(c)) return {length, appendEscaped(text.substr(at, length), out)};
  out->append(text.substr(at, length));
  *escaped = false;
  return {length, isCombining(c) ? 0 : isWide(c) ? 2 : 1};
}

// True if some validly decoded character passes `test`; bytes that are not UTF-8 are skipped
// untested.
template <typename Test>
bool holds(std::string_view text, Test test) {
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t c = 0;
    std::size_t length = decode(text, at, &c);
    if (length > 0 && test(c)) return true;
    at += length > 0 ? length : 1;
  }
  return false;
}

}  // namespace

Shown appendShown(std::string_view text, std::size_t at, std::string* out) {
  bool escaped = false;
  return appendCharacter(text, at, out, &escaped);
}

bool showsAsWritten(std::string_view text) {
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    bool escaped = false;
    at += appendCharacter(text, at, &shown, &escaped).bytes;
    if (escaped) return false;
  }
  return true;
}

std::string shownText(std::string_view text) {
  std::string shown;
  for (std::size_t at = 0; at < text.size();) at += appendShown(text, at, &shown).bytes;
  return shown;
}

std::string quotedLine(std::string_view text) { return "\"" + shownText(text) + "\""; }

std::string shellQuoted(std::string_view text) {
  auto plain = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("/._-+,:@", c) != nullptr;
  };
  // Empty text must not pass as plain, or the argument would vanish from the command; it gets ''
  // below.
  if (!text.empty() && std::all_of(text.begin(), text.end(), plain)) return std::string(text);
  if (shownText(text) == text) {
    std::string quoted = "'";
    // No escape works inside single quotes, so a quote closes the string, adds an escaped quote
    // and opens it again: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }
  std::string quoted = "$'";
  for (std::size_t at = 0; at < text.size();) {
    std::string shown;
    const Shown character = appendShown(text, at, &shown);
    // A backslash or quote from the text itself needs a backslash of its own. One that
    // appendShown() wrote, as in \t for a tab, differs from the source bytes and must stay single
    // to be read as an escape.
    if (shown == text.substr(at, character.bytes) && (shown == "\\" || shown == "'")) {
      quoted += "\\" + shown;
    } else {
      quoted += shown;
    }
    at += character.bytes;
  }
  return quoted + "'";
}

std::string commandPromptQuoted(std::string_view folder) { return "\"" + shownText(folder) + "\""; }

std::string powerShellQuoted(std::string_view folder) {
  std::string quoted = "'";
  for (char c : shownText(folder)) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

bool holdsNoBreakSpace(std::string_view text) { return noBreakSpaceIn(text) != nullptr; }

const char* noBreakSpaceIn(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t c = 0;
    const std::size_t length = decode(text, at, &c);
    // Tested only where decoding fails: in C3 A0 (à) the A0 belongs to a valid character, which is
    // passed over whole.
    if (length == 0 && static_cast<unsigned char>(text[at]) == 0xA0) {
      return "a no-break space in Windows' ANSI encoding (the byte A0)";
    }
    if (length > 0) {
      if (const char* name = noBreakSpaceName(c)) return name;
    }
    at += length > 0 ? length : 1;
  }
  return nullptr;
}

std::string withOrdinarySpaces(std::string_view text) {
  std::string spaced;
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t c = 0;
    const std::size_t length = decode(text, at, &c);
    // Must find the same spaces as noBreakSpaceIn(). A whole sequence becomes one space, so the
    // result can be shorter than `text`; other bytes, even invalid ones, are copied unchanged.
    const bool noBreak =
        length == 0 ? static_cast<unsigned char>(text[at]) == 0xA0 : noBreakSpaceName(c) != nullptr;
    const std::size_t bytes = length > 0 ? length : 1;
    if (noBreak) {
      spaced += ' ';
    } else {
      spaced.append(text.substr(at, bytes));
    }
    at += bytes;
  }
  return spaced;
}

bool holdsByteOrderMark(std::string_view text) {
  return holds(text, [](std::uint32_t c) { return c == 0xFEFF; });
}

std::string quotedWord(std::string_view text) {
  // Counts bytes of `text`, not of what is shown, and is tested between characters: one that
  // starts at byte 59 is still shown whole.
  constexpr std::size_t kLongest = 60;
  std::string shown = "\"";
  std::size_t at = 0;
  while (at < text.size() && at < kLongest) at += appendShown(text, at, &shown).bytes;
  if (at < text.size()) shown += "...";
  return shown + "\"";
}

std::uint32_t invisibleIn(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t c = 0;
    const std::size_t length = decode(text, at, &c);
    // A failed decode leaves c at 0 and a length of 0, and ASCII has length 1, so neither can
    // match; a result of 0 thus means none was found.
    if (length > 1 && (c == 0xFEFF || isInvisible(c) || isBidirectionalControl(c))) {
      return c;
    }
    at += length > 0 ? length : 1;
  }
  return 0;
}
