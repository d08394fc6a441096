/*
 * Turns text into what a terminal can show, one character at a time, and quotes it for messages or
 * for pasting into a POSIX shell, Command Prompt or PowerShell. appendCharacter chooses between
 * showing and escaping, and hands back the bytes it consumed and the columns it filled; the loops
 * below use the bytes to reach the next character. The message quoters keep escapes in their
 * output, while the shell quoters can return an empty string, which a caller must check for.
 */
#include "shown_text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "text_conventions.h"
#include "unicode_text.h"

namespace {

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

// Counts four columns per byte, for "\x" and two hex digits: U+0085, the bytes C2 85, becomes
// \xc2\x85 in 8 columns. The buffer holds those four characters and the terminating NUL; the cast
// keeps a negative char from being sign-extended to more digits.
int appendEscaped(std::string_view bytes, std::string* out) {
  for (char c : bytes) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
    *out += escaped;
  }
  return static_cast<int>(4 * bytes.size());
}

// Writes at most three bytes, so `c` must be below 0x10000. U+00E9 takes the second branch: 0xC0 |
// 3 and 0x80 | 0x29 give the bytes C3 A9.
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
  // A tab is below 0x20, so without this early case mustEscape would have it written as \x09.
  if (text[at] == '\t') {
    *out += "\\t";
    return {1, 2};
  }
  std::uint32_t c = 0;
  std::size_t length = decodeUtf8(text, at, &c);
  if (length == 0) {
    // Not UTF-8: on Windows, a character of the ANSI code page.
    c = ansiCodePoint(static_cast<unsigned char>(text[at]));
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
  // An empty text fails this test and ends as '' below, so that it stays one argument.
  if (!text.empty() && std::all_of(text.begin(), text.end(), plain)) return std::string(text);
  if (!showsAsWritten(text)) return "";
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes them, adds \' and opens them
  // again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string commandPromptQuoted(std::string_view folder) {
  // %NAME% is expanded between quotes too, where a variable of that name is set.
  if (!showsAsWritten(folder) || folder.find_first_of("%\"") != std::string_view::npos) return "";
  return "\"" + std::string(folder) + "\"";
}

std::string powerShellQuoted(std::string_view folder) {
  if (!showsAsWritten(folder)) return "";
  // PowerShell's single quotes: ' and the curly ones, U+2018 to U+201B.
  static constexpr std::string_view kCurly[] = {"\xE2\x80\x98", "\xE2\x80\x99", "\xE2\x80\x9A",
                                                "\xE2\x80\x9B"};
  std::string quoted = "'";
  for (std::size_t at = 0; at < folder.size(); ++at) {
    if (folder[at] == '\'') {
      quoted += "''";
      continue;
    }
    bool curly = false;
    for (std::string_view quote : kCurly) {
      if (folder.substr(at, quote.size()) == quote) {
        quoted.append(quote).append(quote);
        // The loop's own ++at adds the last byte: a curly quote has three, so this steps 2.
        at += quote.size() - 1;
        curly = true;
        break;
      }
    }
    if (!curly) quoted += folder[at];
  }
  return quoted + "'";
}

std::string quotedWord(std::string_view text) {
  // Counts bytes of `text`, not of the output, and is tested before a character is appended, so
  // one that starts at byte 59 is still shown whole. 61 ASCII letters give 60 and "...".
  constexpr std::size_t kLongest = 60;
  std::string shown = "\"";
  std::size_t at = 0;
  while (at < text.size() && at < kLongest) at += appendShown(text, at, &shown).bytes;
  if (at < text.size()) shown += "...";
  return shown + "\"";
}
