/*
 * Finds the characters in a text that a reader would not see or would take for something else:
 * no-break spaces, invisible and direction characters, controls, stray bytes. The scans that go by
 * character rest on decodeUtf8(), which gives 0 for bytes that are no UTF-8; they then step one
 * byte on, so that a broken character hides nothing after it. findControlCharacters() is the fast
 * search of a whole block, and leaves the doubtful places to controlCharacterAt().
 */
#include "unicode_text.h"

#include <algorithm>
#include <cstring>

#include "name_check.h"
#include "text_chars.h"
#include "text_conventions.h"

namespace {

// The spaces that look like one but do not separate words, by their names.
struct NoBreakSpace {
  std::uint32_t codePoint;
  const char* name;
};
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

template <typename Test>
bool holds(std::string_view text, Test test) {
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t c = 0;
    std::size_t length = decodeUtf8(text, at, &c);
    if (length > 0 && test(c)) return true;
    at += length > 0 ? length : 1;
  }
  return false;
}

}  // namespace

// Returns the length in bytes of the character at `at`, or 0, with `*codePoint` unchanged, if the
// bytes there are no complete, valid UTF-8. REQUIRES: at < text.size().
std::size_t decodeUtf8(std::string_view text, std::size_t at, std::uint32_t* codePoint) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only start an overlong form, and
  // 0xF5 and above would lie past U+10FFFF.
  std::size_t length = lead < 0x80   ? 1
                       : lead < 0xC2 ? 0
                       : lead < 0xE0 ? 2
                       : lead < 0xF0 ? 3
                       : lead < 0xF5 ? 4
                                     : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The mask keeps the lead's own bits: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2 80 9C starts as
  // 2, becomes 0x80, then 0x201C.
  std::uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  // The least value that needs each length; a smaller one is an overlong form, as E0 80 80, which
  // would give 0.
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  *codePoint = value;
  return length;
}

bool isNoBreakSpace(std::uint32_t c) { return noBreakSpaceName(c) != nullptr; }

// Leaves out U+FEFF and the characters of isBidirectionalControl(): invisibleIn() asks for those
// separately.
bool isInvisible(std::uint32_t c) {
  return c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F || c == 0x1160 ||
         (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) ||
         (c >= 0x206A && c <= 0x206F) || c == 0x3164 || c == 0xFFA0 ||
         (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0x1D173 && c <= 0x1D17A) ||
         (c >= 0xE0000 && c <= 0xE007F);
}

bool isBidirectionalControl(std::uint32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool holdsDoubleQuote(std::string_view text) {
  if (text.find('"') != std::string_view::npos) return true;
  // A search by bytes is enough: a lead byte never occurs inside another UTF-8 character, so a
  // match starts at a character.
  for (std::string_view quote : kDoubleQuoteMarks) {
    if (text.find(quote) != std::string_view::npos) return true;
  }
  return false;
}

bool holdsNoBreakSpace(std::string_view text) { return noBreakSpaceIn(text) != nullptr; }

const char* noBreakSpaceIn(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t c = 0;
    const std::size_t length = decodeUtf8(text, at, &c);
    // Only an A0 outside a UTF-8 character counts: in C3 A0 it is the second byte of one letter
    // and is passed over with it, while in E9 A0 the E9 fails alone and the A0 is then found.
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

// Replaces what noBreakSpaceIn() would find, by the same rule, and copies the other bytes as they
// are, valid or not. A space of two or three bytes becomes one, so offsets in the result may
// differ from those in `text`.
std::string withOrdinarySpaces(std::string_view text) {
  std::string spaced;
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t c = 0;
    const std::size_t length = decodeUtf8(text, at, &c);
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

// The first such character, or 0 for none, which is no ambiguity since U+0000 is not looked for.
std::uint32_t invisibleIn(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t c = 0;
    const std::size_t length = decodeUtf8(text, at, &c);
    if (length > 1 && (c == 0xFEFF || isInvisible(c) || isBidirectionalControl(c))) {
      return c;
    }
    at += length > 0 ? length : 1;
  }
  return 0;
}

// The start of the first control or stray byte, with its length in `*length`; npos, and `*length`
// unchanged, if there is none.
std::size_t controlCharacterAt(std::string_view text, std::size_t* length) {
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if (isControlByte(byte)) {
        *length = 1;
        return at;
      }
      ++at;
      continue;
    }
    std::uint32_t c = 0;
    const std::size_t bytes = decodeUtf8(text, at, &c);
    // A byte that is no UTF-8 passes if the ANSI code page has a character for it; off Windows
    // none has. A decoded character here is at least U+0080, so the bound picks U+0080 to U+009F.
    if ((bytes == 0 && ansiCodePoint(byte) == 0) || (bytes > 0 && c <= 0x9F)) {
      *length = bytes == 0 ? 1 : bytes;
      return at;
    }
    at += bytes == 0 ? 1 : bytes;
  }
  return std::string_view::npos;
}

// Appends to `starts` without clearing it. The ASCII controls come first, then the finds beyond
// ASCII, so the order ascends within each group but not across both.
void findControlCharacters(const NameBlock& block, std::vector<std::size_t>* starts) {
  const char* const text = block.text;
  const std::size_t size = block.size;
  if ((block.holds & NameBlock::kControls) != 0) {
    for (std::size_t at = 0; at < size; ++at) {
      if (isControlByte(static_cast<unsigned char>(text[at]))) starts->push_back(at);
    }
  }
  if ((block.holds & NameBlock::kBeyondAscii) == 0) return;
  // The characters beyond ASCII that are C1 controls or no UTF-8, passing
  // over ASCII eight bytes at a time and over the usual letters of two and
  // three bytes at once. (A character cut at the block's end is one here
  // too, which the look at its name's whole text then clears.)
  auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  auto follows = [&](std::size_t i) { return i < size && (byte(i) & 0xC0) == 0x80; };
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  for (std::size_t at = 0; at < size;) {
    // Both loads need 16 bytes left; the tail of the block goes byte by byte.
    if (at + 16 <= size) {
      std::uint64_t first = 0, second = 0;
      std::memcpy(&first, text + at, 8);
      std::memcpy(&second, text + at + 8, 8);
      if (((first | second) & kHigh) == 0) {
        at += 16;
        continue;
      }
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      // On to the first byte beyond ASCII: if that is the third, the lowest high bit set is bit
      // 23, and 23 / 8 = 2. This holds only where the first byte is the lowest; elsewhere the loop
      // steps through singly.
      at += (first & kHigh) != 0
                ? static_cast<std::size_t>(__builtin_ctzll(first & kHigh)) / 8
                : 8 + static_cast<std::size_t>(__builtin_ctzll(second & kHigh)) / 8;
#endif
    }
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    // U+00A0 to U+07FF, and U+1000 to U+CFFF, U+E000 to U+FFFF: letters.
    if (((lead >= 0xC3 && lead <= 0xDF) ||
         (lead == 0xC2 && at + 1 < size && byte(at + 1) >= 0xA0)) &&
        follows(at + 1)) {
      at += 2;
      continue;
    }
    // E0 and ED are not passed over, as their second byte decides whether they are valid: ED A0 80
    // would be the surrogate U+D800.
    if (((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) && follows(at + 1) &&
        follows(at + 2)) {
      at += 3;
      continue;
    }
    std::size_t length = 0;
    const std::string_view rest(text + at, std::min<std::size_t>(4, size - at));
    // Only a find at the very start counts; one further on in these four bytes is met when `at`
    // gets there. C2 85, which is U+0085, is noted once and passed over whole.
    if (controlCharacterAt(rest, &length) == 0) starts->push_back(at);
    std::uint32_t c = 0;
    const std::size_t bytes = decodeUtf8(rest, 0, &c);
    at += bytes == 0 ? 1 : bytes;
  }
}
